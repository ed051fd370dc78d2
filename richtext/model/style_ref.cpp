#include "richtext/model/style_ref.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace quibo {

namespace {

// The ids in blocks that never move, so that reading one takes no lock while another
// thread adds ids; number 0 is the null id.
constexpr std::uint32_t kBlockBits = 12;
constexpr std::uint32_t kBlockSize = 1u << kBlockBits;
constexpr std::uint32_t kBlocks = 1u << 16;

struct StyleIds {
  std::mutex mutex;
  std::unordered_map<Uuid, std::uint32_t> numbers;
  std::uint32_t count = 1;
  std::unique_ptr<std::atomic<Uuid*>[]> blocks = std::make_unique<std::atomic<Uuid*>[]>(kBlocks);

  StyleIds() { blocks[0].store(new Uuid[kBlockSize], std::memory_order_release); }
};

StyleIds& Ids() {
  static StyleIds* ids = new StyleIds; // lives to the end, as paragraphs may
  return *ids;
}

} // namespace

std::uint32_t StyleRef::Number(const Uuid& id) {
  if (id.IsNullInstance())
    return 0;
  StyleIds& ids = Ids();
  std::lock_guard<std::mutex> lock(ids.mutex);
  auto [at, added] = ids.numbers.try_emplace(id, ids.count);
  if (!added)
    return at->second;
  if (ids.count >= kBlocks * kBlockSize) {
    // Hundreds of millions of styles: later ones read as the default style.
    ids.numbers.erase(at);
    return 0;
  }
  const std::uint32_t n = ids.count++;
  std::atomic<Uuid*>& block = ids.blocks[n >> kBlockBits];
  if (!block.load(std::memory_order_acquire))
    block.store(new Uuid[kBlockSize], std::memory_order_release);
  block.load(std::memory_order_relaxed)[n & (kBlockSize - 1)] = id;
  return n;
}

const Uuid& StyleRef::IdOf(std::uint32_t number) {
  const Uuid* block = Ids().blocks[number >> kBlockBits].load(std::memory_order_acquire);
  return block[number & (kBlockSize - 1)];
}

} // namespace quibo
