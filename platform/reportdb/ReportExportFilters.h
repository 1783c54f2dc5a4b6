#pragma once

// The export filters a report's own preview would offer when saving: text,
// HTML and comma-separated values. They carry their settings only.

#include "platform/rtl/Component.h"

#include <QString>

enum class TExportEncoding { Default, Ansi };

class TReportTextFilter : public TComponent {
public:
    explicit TReportTextFilter(TComponent* owner = nullptr) : TComponent(owner) {}
    TExportEncoding Encoding = TExportEncoding::Default;
};

class TReportHTMLFilter : public TComponent {
public:
    explicit TReportHTMLFilter(TComponent* owner = nullptr) : TComponent(owner) {}
    bool MultiPage = false;
    bool PageLinks = false;
    bool FirstLastLinks = false;
    int ConcatCount = 1;
    QString LinkFontName = QStringLiteral("Arial");
    int LinkFontSize = 12;
    TExportEncoding Encoding = TExportEncoding::Ansi;
};

class TReportCSVFilter : public TComponent {
public:
    explicit TReportCSVFilter(TComponent* owner = nullptr) : TComponent(owner) {}
    QString Separator = QStringLiteral(",");
    TExportEncoding Encoding = TExportEncoding::Default;
};
