#pragma once

#include "platform/report/ReportModel.h"

#include <QByteArray>
#include <QString>
#include <memory>

class QIODevice;

// Reads a report template (format below), compiles its expressions and returns
// it; any fault (XML syntax, unknown element, attribute or value, malformed
// expression) is an Exception naming the line.
//
// <report name="..." title="..." printIfEmpty="true" fontFamily="Arial" fontSize="10">
//   <datasets><dataset name="QryNmResce"/></datasets>
//   <variables><variable name=" Category"/><variable name="gVar"/></variables>
//   <page paperWidth="215.9" paperHeight="279.4" orientation="portrait|landscape"
//         leftMargin="10" topMargin="10" rightMargin="10" bottomMargin="10">
//     <band name="..." kind="pageHeader|columnHeader|groupHeader|masterData|detail|child|
//                            groupFooter|reportSummary|pageFooter" height="25" width="195.9"
//           dataset="..." condition='Ds."FIELD"' parent="..." group="...">
//       <text name left top width height fontFamily fontSize bold italic color
//             halign="left|center|right" valign="top|center|bottom" wordWrap autoSize
//             frame="all|none|left,top,right,bottom" frameWidth fill="silver|#rrggbb"
//             stretch="none|actualHeight|maxHeight" shift="always|never|whenOverlapped"
//             expressions="true">text with [expressions]</text>
//       <picture name left top width height dataset field frame frameWidth fill shift/>
//       <line name left top width height penWidth color shift/>
//     </band>
//   </page>
// </report>
// Lengths are millimetres, font sizes points; `left`/`top` are relative to the band.
std::unique_ptr<TReportTemplate> LoadReportTemplate(QIODevice& device);
std::unique_ptr<TReportTemplate> LoadReportTemplateXml(const QByteArray& xml);
// A file path or a Qt resource path (":/...").
std::unique_ptr<TReportTemplate> LoadReportTemplateFile(const QString& path);
