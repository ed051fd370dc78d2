// Documents of metafile figures, whose PDF export must cost a few pages' pictures, not the
// document's: 600 EMF charts, 200 WMF charts, and a 29-page report with 40 WMF figures
// among its text. Every chart is drawn from its own numbers (bars, a line, axes, labels
// and a title), so that no two pictures share their bytes.
#pragma once

#include <string>

#include "platform/core/text.h"

namespace quibo {

// A chart as a WMF (as RTF holds one, without the placeable header) or an EMF.
std::string ChartWmf(int seed);
std::string ChartEmf(int seed);

// Writes metafiles-emf-600.rtf, metafiles-wmf-200.rtf and report-wmf-40.rtf into dir;
// false when one cannot be written.
bool WriteMetafileDocs(const String& dir);

} // namespace quibo
