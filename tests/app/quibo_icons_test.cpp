/*
 * Checks the icon list registered as "quiboImg": it is found by name and holds 30 images, sampled
 * ids give their names and square pixel sizes, every index below COUNT draws something, and a
 * "list:name" key reaches an icon through FindImlImage.
 */
#include "app/quibo_icons.h"

#include "platform/draw/image_list.h"

#include <gtest/gtest.h>

namespace quibo {
namespace {

TEST(quiboImg, EveryIconDrawsAndTheListIsRegisteredByIndexAndName) {
  const ImageList* list = GetImageList("quiboImg");
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->GetCount(), 30);
  struct Probe {
    int id;
    const char* name;
    int size;
  } probes[] = {{quiboImg::html, "html", 16},          {quiboImg::quibo64, "quibo64", 64},
                {quiboImg::quibo32, "quibo32", 32},    {quiboImg::export_exp, "export_exp", 16},
                {quiboImg::quibo128, "quibo128", 128}, {quiboImg::zoom_out, "zoom_out", 16}};
  for (const Probe& p : probes) {
    EXPECT_EQ(list->GetName(p.id), p.name);
    EXPECT_EQ(list->Get(p.id).GetSize(), Size(p.size, p.size)) << p.name;
  }
  // Every index must be non-empty, not only the sampled ones, and a failure names the icon.
  for (int i = 0; i < quiboImg::COUNT; ++i)
    EXPECT_FALSE(quiboImg::Get(i).IsEmpty()) << quiboImg::GetName(i);
  EXPECT_EQ(FindImlImage("quiboImg:pdf").GetSize(), Size(16, 16));
}

} // namespace
} // namespace quibo
