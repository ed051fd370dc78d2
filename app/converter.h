// Import and export through the outside converter "unoconv": the export formats it is
// offered, and one conversion run. Each run works in a folder of its own inside the
// private temporary folder (mode 0700), talks to the office through a pipe named after
// that folder, hands the converter absolute paths in an argument vector, takes the one file
// it leaves in "out/" and removes the folder afterwards.
#pragma once

#include "platform/core/text.h"

#include <array>
#include <functional>

namespace quibo {

struct ExportFormat {
  const char* format; // the converter's name for it
  const char* menu_text;
  const char* icon;      // in quiboImg
  const char* type_name; // the file dialog's type
  const char* mask;
  const char* extension; // the target's, with its dot
};

inline constexpr std::array<ExportFormat, 12> kExportFormats = {{
    {"pdb", "AportisDoc (Palm) [.pdb]", "export_pdb", "Palm files", "*.pdb", ".pdb"},
    {"docbook", "DocBook [.xml]", "export_xml", "DocBook files", "*.dbk", ".dbk"},
    {"latex", "LaTeX 2e [.ltx]", "export_ltx", "LaTeX files", "*.ltx", ".ltx"},
    {"ooxml", "Microsoft Office Open XML [.xml]", "export_xml", "OpenXML files", "*.xml", ".xml"},
    {"doc", "Microsoft Word 97/2000/XP [.doc]", "export_doc", "DOC files", "*.doc", ".doc"},
    {"doc6", "Microsoft Word 6.0 [.doc]", "export_doc", "DOC files", "*.doc", ".doc"},
    {"doc95", "Microsoft Word 95 [.doc]", "export_doc", "DOC files", "*.doc", ".doc"},
    {"odt", "Open Document Text [.odt]", "export_odt", "ODT files", "*.odt", ".odt"},
    {"ott", "Open Document Text [.ott]", "export_ott", "OTT files", "*.ott", ".ott"},
    {"sxw", "Open Office.org 1.0 Text Document [.sxw]", "export_sxw", "SWX files", "*.sxw", ".sxw"},
    {"psw", "Pocket Word [.psw]", "export_psw", "PSW files", "*.psw", ".psw"},
    {"text", "Text Encoded [.text]", "export_txt", "TEXT [encoded] files", "*.text", ".text"},
}};

// The row of a format name (compared exactly); null when there is none.
const ExportFormat* FindExportFormat(const String& format);

// The converter's program name, looked up on PATH.
inline constexpr const char* kConverterProgram = "unoconv";
// The system's Python, which LibreOffice's "uno" module is built for: the converter runs
// again under it when the Python first on PATH (a virtual environment, pyenv, conda) has
// no such module. Tests put a stand-in here.
inline String converter_python = "/usr/bin/python3";
// How long a conversion may take before it is stopped. Tests shorten it.
inline int converter_timeout_ms = 10 * 60 * 1000;

struct Conversion {
  bool ok = false;
  String result;  // the converted file's bytes
  String message; // why it failed and what to do, plain text
};

// While the converter runs: `cancel` is asked whether to stop it, and `wait` is called
// instead of sleeping (the window passes its event loop, WaitForEvents, so that it
// repaints); either may be empty.
struct ConverterWait {
  std::function<bool()> cancel;
  std::function<void(int max_ms)> wait;
};

// Converts `source` into `format`; the output is named `output_name` (the converter may
// change its extension).
Conversion ConvertFile(const String& source, const String& format, const String& output_name,
                       const ConverterWait& while_running = {});
// The same for bytes: they are written as `input_name` into the run's folder first.
Conversion ConvertBytes(const String& bytes, const String& input_name, const String& format,
                        const String& output_name, const ConverterWait& while_running = {});

// What a failed conversion says: that it failed, what the user can do and, when the
// converter's error output has one, its last meaningful line (ConverterDetailOf).
String ConversionFailedMessage(const String& detail);
// The converter's last meaningful line of error output, never a traceback: the last line
// that is no frame or code of a traceback, no line that only introduces the next, no
// address alone, without the "unoconv: " or "ERROR: " it begins with; at most 300 bytes.
// Empty when there is none.
String ConverterDetailOf(const String& error_output);

} // namespace quibo
