// Around the collection's HTML, MHT and EML export: the exclude and resume
// options, the log file beside the output, the progress reports, the
// user's interruption and the report of a catastrophic error.
#pragma once

#include "collection/docexport/coll_html_run.h"

namespace vorta {

// "ExcludeUNIDs=" (pieces that do not read as a universal id are dropped)
// and "ResumeAfterUNID=".
void ReadSkipOptions(HtmlExportRun& run);
bool IsExcluded(const HtmlExportRun& run, const Unid& unid);

// Opens the log file when "Logging=" asks for one and the output goes to
// files; closes it with or without its closing lines.
void OpenExportLog(HtmlExportRun& run);
void CloseExportLog(HtmlExportRun& run, bool closingLines);

void LogAboutToProcess(HtmlExportRun& run);
// The line after a document's export; the document's start time moves on.
void LogProcessed(HtmlExportRun& run);
void LogTocCompleted(HtmlExportRun& run);

// The progress report after a document was counted, and the final one.
void ReportProgress(HtmlExportRun& run);
void ReportFinalProgress(HtmlExportRun& run);

// The platform's interrupt test: true (status word 257, the message shown)
// when the user asked to stop.
bool ExportInterrupted(HtmlExportRun& run);

enum class Catastrophe { Document, FlatToc, CategoryToc };
// What an error escaping a document's or a table's stretch leaves: the
// error marker, the messages, and a failing status word.
void ReportCatastrophe(HtmlExportRun& run, Catastrophe where, int line);

}  // namespace vorta
