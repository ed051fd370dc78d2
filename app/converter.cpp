#include "app/converter.h"

#include "platform/core/file.h"
#include "platform/core/printf_format.h"
#include "platform/core/process.h"
#include "platform/core/translate.h"

#include <glib.h>
#include <sys/stat.h>

#include <cstring>
#include <vector>

namespace quibo {

namespace {

// The converter waits this many seconds for the office process it starts: its default
// of 6 is too short on a loaded machine.
constexpr const char* kOfficeWaitSeconds = "60";
constexpr std::size_t kMaxDetailBytes = 300;
constexpr int64 kMaxResultBytes = int64(256) << 20;
// The converter's error output kept for its message (the first bytes).
constexpr int64 kMaxErrorOutput = 64 * 1024;
constexpr mode_t kPrivateFile = 0600;

// A folder for one run, removed when the run is over whatever happened.
class RunFolder {
 public:
  RunFolder() {
    String pattern = AppendFileName(GetPrivateTempFolder(), "convert-XXXXXX");
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (g_mkdtemp_full(buffer.data(), 0700)) {
      path_ = buffer.data();
      if (!RealizeDirectory(Out()))
        path_.clear();
    }
  }
  ~RunFolder() {
    if (!path_.empty())
      DeleteFolderDeep(path_);
  }
  RunFolder(const RunFolder&) = delete;
  RunFolder& operator=(const RunFolder&) = delete;
  bool IsOk() const { return !path_.empty(); }
  const String& Path() const { return path_; }
  String Out() const { return AppendFileName(path_, "out"); }

 private:
  String path_;
};

// The one regular file the converter left in the folder; nothing when there is none or more.
std::optional<String> OnlyFileIn(const String& folder) {
  GDir* dir = g_dir_open(folder.c_str(), 0, nullptr);
  if (!dir)
    return std::nullopt;
  std::optional<String> found;
  int count = 0;
  while (const char* name = g_dir_read_name(dir)) {
    ++count;
    found = AppendFileName(folder, name);
  }
  g_dir_close(dir);
  if (count != 1 || !FileExists(*found))
    return std::nullopt;
  return found;
}

// The converter's own words when the Python that runs it cannot load the office's module.
bool MissedTheOfficeModule(const ProcessResult& run) {
  return run.OwnExitCode() > 0 && (run.errors.find("No module named 'uno'") != String::npos ||
                                   run.errors.find("Cannot find a suitable pyuno library") != String::npos);
}

Conversion Run(const RunFolder& folder, const String& source, const String& format, const String& output_name,
               const ConverterWait& while_running) {
  Conversion c;
  String output = AppendFileName(folder.Out(), output_name);
  // A pipe of this run's own instead of the shared TCP port: no listener another user left
  // there sees the document, and runs do not meet.
  String pipe = "quibo-" + GetFileName(folder.Path());
  // It runs while the caller's wait goes on (the window's event loop, so that windows
  // repaint and Cancel works); its group goes with it, so an office process it started
  // cannot outlive the run.
  ProcessOptions options;
  options.timeout_ms = converter_timeout_ms;
  options.max_output = kMaxErrorOutput;
  options.own_group = true;
  options.cancel = while_running.cancel;
  options.wait = while_running.wait;
  Vector<String> argv = {
      kConverterProgram, "--pipe", pipe, "-T", kOfficeWaitSeconds, "-f", format, "-o", output, source};
  ProcessResult run = RunProcess(argv, options);
  if (MissedTheOfficeModule(run)) {
    // The script ran under a Python without the office's module: once more under the
    // system's, which has it when LibreOffice is installed.
    gchar* script = g_find_program_in_path(kConverterProgram);
    if (script && FileExists(converter_python)) {
      argv[0] = script;
      argv.insert(argv.begin(), converter_python);
      run = RunProcess(argv, options);
    }
    g_free(script);
  }
  if (!run.started) {
    c.message = t_("unoconv is not installed");
    return c;
  }
  if (run.timed_out) {
    c.message = t_("The conversion took too long and was stopped.");
    return c;
  }
  if (run.cancelled)
    return c;
  const int exit_code = run.OwnExitCode();
  std::optional<String> result = exit_code == 0 ? OnlyFileIn(folder.Out()) : std::nullopt;
  std::optional<String> bytes = result ? LoadFile(*result, kMaxResultBytes) : std::nullopt;
  if (!bytes) {
    String detail = ConverterDetailOf(run.errors);
    if (detail.empty())
      detail = exit_code == 0 ? String(t_("It wrote no result."))
                              : Format(FormatText::Translated("It ended with exit code %d."), exit_code);
    c.message = ConversionFailedMessage(detail);
    return c;
  }
  c.ok = true;
  c.result = std::move(*bytes);
  return c;
}

} // namespace

const ExportFormat* FindExportFormat(const String& format) {
  for (const ExportFormat& f : kExportFormats)
    if (format == f.format)
      return &f;
  return nullptr;
}

String ConversionFailedMessage(const String& detail) {
  if (detail.empty())
    return t_(
        "The office converter unoconv could not convert the file. Check that LibreOffice and "
        "unoconv are installed and that unoconv works when run in a terminal: it needs a "
        "Python that has LibreOffice's \"uno\" module.");
  return Format(FormatText::Translated(
                    "The office converter unoconv could not convert the file. Check that LibreOffice and "
                    "unoconv are installed and that unoconv works when run in a terminal: it needs a "
                    "Python that has LibreOffice's \"uno\" module.\nIts last message: %s"),
                detail);
}

String ConverterDetailOf(const String& error_output) {
  auto starts = [](const String& s, const char* prefix) { return s.rfind(prefix, 0) == 0; };
  std::size_t end = error_output.size();
  while (end > 0) {
    const std::size_t newline = error_output.rfind('\n', end - 1);
    const std::size_t start = newline == String::npos ? 0 : newline + 1;
    String line = error_output.substr(start, end - start);
    end = newline == String::npos ? 0 : newline;
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
      line.pop_back();
    // A traceback's frames and code, and what continues a line, are indented.
    if (line.empty() || line[0] == ' ' || line[0] == '\t' || starts(line, "Traceback ") ||
        line.back() == ':' || starts(line, "http://") || starts(line, "https://"))
      continue;
    for (const char* prefix : {"unoconv: ", "ERROR: ", "Error: "})
      if (starts(line, prefix))
        line.erase(0, std::strlen(prefix));
    if (line.size() > kMaxDetailBytes) {
      // Cut at a character's start.
      std::size_t cut = kMaxDetailBytes;
      while (cut > 0 && (byte(line[cut]) & 0xC0) == 0x80)
        cut--;
      line = line.substr(0, cut) + "...";
    }
    return line;
  }
  return String();
}

Conversion ConvertFile(const String& source, const String& format, const String& output_name,
                       const ConverterWait& while_running) {
  RunFolder folder;
  if (!folder.IsOk())
    return Conversion{false, {}, t_("The temporary folder could not be made.")};
  return Run(folder, GetFullPath(source), format, output_name, while_running);
}

Conversion ConvertBytes(const String& bytes, const String& input_name, const String& format,
                        const String& output_name, const ConverterWait& while_running) {
  RunFolder folder;
  String input = AppendFileName(folder.Path(), input_name);
  if (!folder.IsOk() || !SaveFile(input, bytes) || chmod(input.c_str(), kPrivateFile) != 0)
    return Conversion{false, {}, t_("The temporary file could not be written.")};
  return Run(folder, input, format, output_name, while_running);
}

} // namespace quibo
