#pragma once

// The PDF export filter component of a report.

#include "platform/report/PdfExport.h"
#include "platform/rtl/Component.h"

// The document settings the export writes, and the options of its dialog,
// which have no effect of their own here.
class TReportPdfExport : public TComponent {
public:
    explicit TReportPdfExport(TComponent* owner = nullptr) : TComponent(owner) {}

    TPdfExportSettings Settings;
    bool UseFileCache = true;
    bool ShowProgress = true;
    bool OverwritePrompt = false;
    bool DataOnly = false;
    bool PrintOptimized = false;
    bool Background = false;
    bool HTMLTags = true;
    bool Transparency = false;
    bool HideToolbar = false;
    bool HideMenubar = false;
    bool HideWindowUI = false;
    bool FitWindow = false;
    bool CenterWindow = false;
    bool PrintScaling = false;
};
