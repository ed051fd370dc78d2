#include "platform/draw/metafile_svg.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <list>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "platform/core/file.h"
#include "platform/core/process.h"
#include "platform/draw/draw.h"
#include "platform/draw/metafile_walk.h"
#include "platform/draw/picture_file_target.h"
#include "platform/draw/svg.h"

namespace quibo {

namespace {

// Bytes of SVG kept; the least recently used answers go first.
constexpr std::size_t kCacheBytes = std::size_t(64) << 20;
// SVG longer than this is a failure (a picture has no need of it).
constexpr int64 kMaxSvgBytes = int64(64) << 20;
// Conversions that run beside the no-wait thread at once.
constexpr int kWorkers = 2;

struct Entry {
  MetafileSvg answer;
  std::list<const String*>::iterator age;
};

struct Cache {
  std::mutex mutex;
  std::condition_variable done;
  std::unordered_map<String, Entry> entries; // by the picture's bytes
  std::list<const String*> ages;             // most recently used first
  std::size_t bytes = 0;
  std::deque<String> queue; // pictures the no-wait thread asked for
  int workers = 0;
  std::thread::id no_wait;
  std::function<void()> ready_hook;
  String helper;

  static Cache& Get() {
    static Cache* c = new Cache; // used by worker threads until the very end
    return *c;
  }

  static std::size_t Cost(const Entry& e) { return e.answer.svg ? e.answer.svg->size() : 0; }

  void Touch(Entry& e) { ages.splice(ages.begin(), ages, e.age); }

  void Trim() {
    while (bytes > kCacheBytes && !ages.empty()) {
      const String* key = ages.back();
      auto it = entries.find(*key);
      if (it->second.answer.state == MetafileSvg::kPending)
        break;
      bytes -= Cost(it->second);
      ages.pop_back();
      entries.erase(it);
    }
  }
};

String HelperPath(Cache& c) {
  {
    std::lock_guard lock(c.mutex);
    if (!c.helper.empty())
      return c.helper;
  }
  String beside = AppendFileName(GetExeFolder(), "quibo-metafile");
  if (FileExists(beside))
    return beside;
#ifdef QUIBO_METAFILE_HELPER_BUILT
  return QUIBO_METAFILE_HELPER_BUILT;
#else
  return beside;
#endif
}

// The helper run on the bytes: its SVG, or null.
std::shared_ptr<const String> RunHelper(const String& bytes) {
  ProcessOptions options;
  options.input = bytes;
  options.timeout_ms = kMetafileHelperTimeoutMs;
  options.own_group = true;
  options.max_output = kMaxSvgBytes + 1;
  ProcessResult r = RunProcess({HelperPath(Cache::Get())}, options);
  if (!r.Succeeded() || int64(r.output.size()) > kMaxSvgBytes || !IsSvgText(r.output))
    return nullptr;
  return std::make_shared<const String>(std::move(r.output));
}

// Records the helper's answer for the bytes, wakes whoever waits for it and calls the
// ready hook (the no-wait thread may have asked for it meanwhile).
void Finish(Cache& c, const String& bytes, std::shared_ptr<const String> svg) {
  std::function<void()> hook;
  {
    std::lock_guard lock(c.mutex);
    auto it = c.entries.find(bytes);
    if (it != c.entries.end()) {
      it->second.answer.state = svg ? MetafileSvg::kReady : MetafileSvg::kFailed;
      it->second.answer.svg = std::move(svg);
      c.bytes += Cache::Cost(it->second);
      c.Trim();
    }
    c.done.notify_all();
    hook = c.ready_hook;
  }
  if (hook)
    hook();
}

void Work() {
  Cache& c = Cache::Get();
  for (;;) {
    String bytes;
    {
      std::lock_guard lock(c.mutex);
      if (c.queue.empty()) {
        c.workers--;
        return;
      }
      bytes = std::move(c.queue.front());
      c.queue.pop_front();
    }
    Finish(c, bytes, RunHelper(bytes));
  }
}

} // namespace

MetafileSvg GetMetafileSvg(std::string_view view) {
  Cache& c = Cache::Get();
  String bytes(view);
  {
    std::unique_lock lock(c.mutex);
    auto it = c.entries.find(bytes);
    if (it == c.entries.end()) {
      it = c.entries.emplace(bytes, Entry{MetafileSvg{MetafileSvg::kPending, nullptr}, {}}).first;
      c.ages.push_front(&it->first);
      it->second.age = c.ages.begin();
      if (std::this_thread::get_id() == c.no_wait) {
        c.queue.push_back(bytes);
        if (c.workers < kWorkers) {
          c.workers++;
          std::thread(Work).detach();
        }
        return it->second.answer;
      }
    } else {
      c.Touch(it->second);
      if (it->second.answer.state != MetafileSvg::kPending || std::this_thread::get_id() == c.no_wait)
        return it->second.answer;
      // Another thread converts it: wait for its answer.
      c.done.wait(lock, [&] {
        auto at = c.entries.find(bytes);
        return at == c.entries.end() || at->second.answer.state != MetafileSvg::kPending;
      });
      auto at = c.entries.find(bytes);
      return at == c.entries.end() ? MetafileSvg{} : at->second.answer;
    }
  }
  std::shared_ptr<const String> svg = RunHelper(bytes);
  Finish(c, bytes, svg);
  return MetafileSvg{svg ? MetafileSvg::kReady : MetafileSvg::kFailed, svg};
}

void SetMetafileNoWaitThread(bool on) {
  Cache& c = Cache::Get();
  std::lock_guard lock(c.mutex);
  c.no_wait = on ? std::this_thread::get_id() : std::thread::id();
}

void SetMetafileReadyHook(std::function<void()> hook) {
  Cache& c = Cache::Get();
  std::lock_guard lock(c.mutex);
  c.ready_hook = std::move(hook);
}

void SetMetafileHelperPath(const String& path) {
  Cache& c = Cache::Get();
  std::lock_guard lock(c.mutex);
  c.helper = path;
}

String GetMetafileHelperPath() { return HelperPath(Cache::Get()); }

void ClearMetafileSvgCache() {
  Cache& c = Cache::Get();
  std::lock_guard lock(c.mutex);
  // Pending entries stay: their workers still report to them.
  for (auto it = c.entries.begin(); it != c.entries.end();) {
    if (it->second.answer.state == MetafileSvg::kPending) {
      ++it;
      continue;
    }
    c.bytes -= Cache::Cost(it->second);
    c.ages.erase(it->second.age);
    it = c.entries.erase(it);
  }
}

bool DrawMetafileVectors(Draw& w, const Rect& r, std::string_view bytes) {
  auto* keeper = dynamic_cast<PictureFileTarget*>(&w);
  return keeper && keeper->DrawMetafileFile(r, bytes);
}

void ReplayMetafile(Draw& w, const Rect& r, std::string_view bytes) {
  if (r.IsEmpty() || DrawMetafileVectors(w, r, bytes))
    return;
  MetafileSvg svg = GetMetafileSvg(bytes);
  // Pixels at most as many as a picture of a document is decoded to.
  Size sz = r.GetSize();
  const double fit = std::min(1.0, 8192.0 / std::max(sz.cx, sz.cy));
  sz = Size(std::max(1, int(sz.cx * fit)), std::max(1, int(sz.cy * fit)));
  Image img = svg.state == MetafileSvg::kReady ? RenderSvgImage(*svg.svg, sz, SvgFit::kFill) : Image();
  if (img.IsEmpty())
    DrawPlaceholder(w, r, MetafileKindOf(bytes) == MetafileKind::kEmf ? "EMF" : "WMF");
  else
    w.DrawImage(r.left, r.top, r.Width(), r.Height(), img);
}

} // namespace quibo
