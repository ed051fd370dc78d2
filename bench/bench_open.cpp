// The application's open path, as a user meets it: `quibo FILE` started as a process of
// its own, timed from just before it starts until
//   - its main window is mapped,
//   - the editor has painted the file's first page,
//   - Ctrl+End, sent as a key the moment the page shows, has put the caret at the
//     document's end and the view there has painted (the whole document is editable),
// and its peak resident memory then. Each round runs in a fresh folder; the figures are
// the median of the rounds. Needs an X display (the bench script starts Xvfb).
//
//   bench_open [--rounds N] FILE...     the driver: runs this program once per round and file
//   bench_open --child FILE             one start: the main window as `quibo FILE` makes it
#include "app/main_window.h"
#include "bench/bench_util.h"
#include "editor/rich_edit.h"
#include "platform/core/file.h"
#include "platform/gui/ctrl.h"
#include "platform/gui/gui_start.h"
#include "platform/core/keys.h"
#include "views/rich_text_view.h"

#include <glib.h>
#include <gtk/gtk.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

namespace quibo {
namespace {

// ----- one start (the child) -----

struct Watch {
  bool mapped = false;
  bool painted = false;
  bool keyed = false; // Ctrl+End went in
  bool ended = false;
  double keyed_at = 0;
};
Watch watch;

// Times go out as seconds on the monotonic clock, which the driver shares.
void Report(const char* what, double at = BenchSeconds()) {
  std::printf("%s %.6f\n", what, at);
  std::fflush(stdout);
}

void Finish() {
  std::printf("peak %lld\n", (long long)PeakResidentBytes());
  std::fflush(stdout);
  _exit(0);
}

gboolean OnMapEvent(GSignalInvocationHint*, guint, const GValue* params, gpointer) {
  GObject* object = G_OBJECT(g_value_get_object(&params[0]));
  if (!watch.mapped && GTK_IS_WINDOW(object)) {
    const char* title = gtk_window_get_title(GTK_WINDOW(object));
    if (title && std::strncmp(title, quibo::kTitle, std::strlen(quibo::kTitle)) == 0) {
      watch.mapped = true;
      Report("mapped");
    }
  }
  return TRUE;
}

void CheckEnd(RichEdit& e) {
  if (e.GetCursor() != e.Get().GetLength()) {
    std::fprintf(stderr, "bench_open: Ctrl+End did not reach the end\n");
    _exit(1);
  }
}

// Runs right after the frame being drawn now (just below the redraw's priority).
void AfterFrame(void (*fn)(RichEdit&), RichEdit* e) {
  struct Call {
    void (*fn)(RichEdit&);
    RichEdit* e;
  };
  g_idle_add_full(
      GDK_PRIORITY_REDRAW + 1,
      [](gpointer p) -> gboolean {
        auto* c = static_cast<Call*>(p);
        c->fn(*c->e);
        delete c;
        return FALSE;
      },
      new Call{fn, e}, nullptr);
}

// The first page: the key goes in as a user's would, once the loop is idle again.
void FirstPagePainted(RichEdit& e) {
  Report("painted");
  g_idle_add(
      [](gpointer p) -> gboolean {
        RichEdit& e = *static_cast<RichEdit*>(p);
        e.Key(K_CTRL | K_END, 1);
        CheckEnd(e);
        watch.keyed = true;
        watch.keyed_at = BenchSeconds();
        // A view that needs no repaint for it ends when the key was done.
        g_timeout_add(
            1000,
            [](gpointer) -> gboolean {
              Report("end", watch.keyed_at);
              Finish();
              return FALSE;
            },
            nullptr);
        return FALSE;
      },
      &e);
}

void EndPainted(RichEdit&) {
  Report("end");
  Finish();
}

// Every draw of the editor's area with the document in it: the first one is the first
// page, the first after Ctrl+End the view at the end.
gboolean OnDraw(GSignalInvocationHint*, guint, const GValue* params, gpointer) {
  GtkWidget* w = GTK_WIDGET(g_value_get_object(&params[0]));
  auto* e = dynamic_cast<RichEdit*>(Ctrl::FromWidget(w));
  if (!e || e->GetArea() != w || e->Get().GetLength() == 0)
    return TRUE;
  if (!watch.painted) {
    watch.painted = true;
    AfterFrame(FirstPagePainted, e);
  } else if (watch.keyed && !watch.ended) {
    watch.ended = true;
    AfterFrame(EndPainted, e);
  }
  return TRUE;
}

int Child(const String& file) {
  Report("started");
  alarm(120); // a start that hangs fails its round instead of the bench
  if (!GuiInit()) {
    std::fprintf(stderr, "bench_open: cannot open the display\n");
    return 1;
  }
  g_signal_add_emission_hook(g_signal_lookup("map-event", GTK_TYPE_WIDGET), 0, OnMapEvent, nullptr, nullptr);
  g_signal_add_emission_hook(g_signal_lookup("draw", GTK_TYPE_WIDGET), 0, OnDraw, nullptr, nullptr);
  InstallRichTextViews();
  GuiMain(file);
  std::fprintf(stderr, "bench_open: the window closed before the document showed\n");
  return 1;
}

// ----- the driver -----

struct Round {
  double started = 0, mapped = 0, painted = 0, end = 0;
  double peak_mb = 0;
  bool ok = false;
};

Round RunOnce(const char* self, const String& file) {
  Round r;
  gchar* folder = g_dir_make_tmp("bench-open-XXXXXX", nullptr);
  int out[2];
  if (!folder || pipe(out) != 0)
    return r;
  const double t0 = BenchSeconds();
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], 1);
    close(out[0]);
    close(out[1]);
    if (chdir(folder) != 0)
      _exit(127);
    execl(self, self, "--child", file.c_str(), (char*)nullptr);
    _exit(127);
  }
  close(out[1]);
  String text;
  char buf[4096];
  for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;)
    text.append(buf, size_t(n));
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  std::map<String, double> at;
  for (size_t a = 0; a < text.size();) {
    size_t e = text.find('\n', a);
    if (e == String::npos)
      e = text.size();
    const String line = text.substr(a, e - a);
    const size_t sp = line.find(' ');
    if (sp != String::npos)
      at[line.substr(0, sp)] = std::atof(line.c_str() + sp + 1);
    a = e + 1;
  }
  r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && at.count("end") && at.count("peak");
  r.started = at["started"] - t0;
  r.mapped = at["mapped"] - t0;
  r.painted = at["painted"] - t0;
  r.end = at["end"] - t0;
  r.peak_mb = at["peak"] / (1024.0 * 1024.0);
  DeleteFolderDeep(folder);
  g_free(folder);
  return r;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

int Driver(const char* self, int rounds, const std::vector<String>& files) {
  std::printf("%-28s %6s %9s %9s %9s %9s %9s\n", "quibo FILE (median)", "rounds", "main()", "mapped",
              "painted", "Ctrl+End", "peak MB");
  for (const String& file : files) {
    std::vector<double> started, mapped, painted, end, peak;
    for (int i = 0; i < rounds; i++) {
      const Round r = RunOnce(self, file);
      if (!r.ok) {
        std::fprintf(stderr, "bench_open: a round of %s failed\n", file.c_str());
        continue;
      }
      started.push_back(r.started);
      mapped.push_back(r.mapped);
      painted.push_back(r.painted);
      end.push_back(r.end);
      peak.push_back(r.peak_mb);
    }
    std::printf("%-28s %6d %8.3fs %8.3fs %8.3fs %8.3fs %9.1f\n", GetFileName(file).c_str(), int(end.size()),
                Median(started), Median(mapped), Median(painted), Median(end), Median(peak));
    std::fflush(stdout);
  }
  return 0;
}

} // namespace
} // namespace quibo

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--child") == 0)
    return quibo::Child(argv[2]);
  int rounds = 5;
  std::vector<quibo::String> files;
  for (int i = 1; i < argc; i++) {
    if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc)
      rounds = std::max(1, std::atoi(argv[++i]));
    else
      files.push_back(quibo::GetFullPath(argv[i]));
  }
  if (files.empty()) {
    std::fprintf(stderr, "usage: bench_open [--rounds N] FILE...\n");
    return 2;
  }
  return quibo::Driver("/proc/self/exe", rounds, files);
}
