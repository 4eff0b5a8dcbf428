#pragma once

#include <QString>

class Report;

// Reads a report layout file (JSON, described in LayoutFormat.md beside this file) into a report:
// page set-up, pipelines, bands and elements with their pictures loaded.
// Throws EReportError with the file and the reason when the file is
// missing or malformed.
namespace ReportLayout {
void Load(Report &report, const QString &path);
void LoadFromData(Report &report, const QByteArray &json, const QString &pathForMessages);
} // namespace ReportLayout
