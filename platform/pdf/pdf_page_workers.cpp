#include <algorithm>

#include "platform/pdf/pdf_document.h"
#include "platform/pdf/pdf_draw.h"

namespace quibo::pdf {

namespace {

// Pages queued at most (the pages waiting hold their drawings): more than printing
// records in one walk, so that the next walk starts while they are painted. Pages that
// hold many pictures are bounded by their bytes as well (PdfDraw::kMaxQueuedPageBytes).
constexpr std::size_t kMaxQueued = 128;

} // namespace

PageWorkers::PageWorkers(PdfDraw& owner, int threads) : owner_(owner) {
  if (threads <= 1) {
    here_.reset(new PdfDraw(owner.doc_, owner.page_));
    return;
  }
  for (int i = 0; i < threads; i++)
    threads_.emplace_back([this] { Run(); });
}

PageWorkers::~PageWorkers() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  work_.notify_all();
  for (std::thread& t : threads_)
    t.join();
}

void PageWorkers::Run() {
  PdfDraw painter(owner_.doc_, owner_.page_);
  std::unique_lock lock(mutex_);
  for (;;) {
    work_.wait(lock, [&] { return stop_ || next_ < jobs_.size(); });
    if (next_ >= jobs_.size())
      return;
    Job* job = jobs_[next_++].get();
    lock.unlock();
    std::unique_ptr<PageOutput> out = painter.PaintPage(job->paint);
    lock.lock();
    job->out = std::move(out);
    job->done = true;
    done_.notify_all();
  }
}

void PageWorkers::Add(std::function<void(Draw&)> paint, std::size_t bytes) {
  if (here_) {
    std::unique_ptr<PageOutput> out = here_->PaintPage(paint);
    owner_.PutPage(std::move(out), &paint);
    return;
  }
  auto job = std::make_unique<Job>();
  job->paint = std::move(paint);
  job->bytes = bytes;
  std::unique_lock lock(mutex_);
  while (jobs_.size() >= kMaxQueued || (!jobs_.empty() && bytes_ + bytes > PdfDraw::kMaxQueuedPageBytes)) {
    done_.wait(lock, [&] { return jobs_.front()->done; });
    PutDone(lock);
  }
  bytes_ += bytes;
  jobs_.push_back(std::move(job));
  work_.notify_one();
  PutDone(lock);
}

void PageWorkers::PutDone(std::unique_lock<std::mutex>& lock) {
  while (!jobs_.empty() && jobs_.front()->done) {
    std::unique_ptr<Job> job = std::move(jobs_.front());
    const std::size_t done_bytes = job->bytes;
    jobs_.pop_front();
    next_--;
    lock.unlock();
    owner_.PutPage(std::move(job->out), &job->paint);
    job.reset(); // what it painted from goes now
    lock.lock();
    bytes_ -= std::min(bytes_, done_bytes);
  }
}

void PageWorkers::Wait() {
  std::unique_lock lock(mutex_);
  while (!jobs_.empty()) {
    done_.wait(lock, [&] { return jobs_.front()->done; });
    PutDone(lock);
  }
}

int PageWorkers::Pending() {
  std::lock_guard lock(mutex_);
  return int(jobs_.size());
}

} // namespace quibo::pdf
