// Work that goes on across frames (tweens, timers, listeners) and the handles that cancel it.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

using Callback = std::function<void()>;

// Safe to keep for ever: cancelling a task that has ended does nothing.
class Handle {
 public:
  Handle() = default;
  explicit Handle(std::weak_ptr<bool> pending) : pending_{std::move(pending)} {}

  void cancel() const {
    if (const auto pending = pending_.lock()) *pending = false;
  }

 private:
  std::weak_ptr<bool> pending_;
};

// Handles that are cancelled together.
class Registry {
 public:
  void add(Handle handle) { handles_.push_back(std::move(handle)); }

  void cancelAll() {
    for (const Handle& handle : handles_) handle.cancel();
    handles_.clear();
  }

 private:
  std::vector<Handle> handles_;
};

// Tasks in the order they were added. A running task may add or cancel any task, itself included:
// cancelled ones are only swept after the round, and new ones wait for the next.
template <typename Task>
class TaskList {
 public:
  Handle add(Task task) {
    const auto& entry = entries_.emplace_back(std::make_shared<Entry>(Entry{std::move(task)}));
    return Handle{std::shared_ptr<bool>{entry, &entry->pending}};
  }

  // `step` answers whether its task goes on.
  void runRound(auto step) {
    for (std::size_t i = 0, count = entries_.size(); i < count; ++i) {
      Entry& entry = *entries_[i];
      if (entry.pending && !step(entry.task)) entry.pending = false;
    }
    std::erase_if(entries_, [](const auto& entry) { return !entry->pending; });
  }

  void forEachPending(auto visit) const {
    for (const auto& entry : entries_) {
      if (entry->pending) visit(entry->task);
    }
  }

  void cancelIf(auto matches) {
    for (const auto& entry : entries_) {
      if (matches(entry->task)) entry->pending = false;
    }
  }

  std::size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    Task task;
    bool pending = true;
  };

  std::vector<std::shared_ptr<Entry>> entries_;
};

}  // namespace engine
