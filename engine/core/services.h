// services.h - small process-wide services: message box, notifications, device
// language and the game-thread task queue.
//
// Message box: shows title and text through a pluggable presenter (the desktop sets
// one; headless runs have none); every box is traced as "message" {title, text} and
// logged. Notifications: named events posted to observers registered per owner
// pointer. Device language: an override set by the program, else the locale
// environment ($LC_ALL, $LC_MESSAGES, $LANG), mapped to the game's language ids.
// Task queue: code on other threads (host callbacks) posts work that the game loop
// runs on its own thread at the start of a frame. All of it is thread-safe.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kite {

// ---- message box

using MessagePresenter = std::function<void(const std::string& title, const std::string& text)>;
// Pass an empty function to remove the presenter.
void setMessagePresenter(MessagePresenter presenter);
void showMessageBox(const std::string& title, const std::string& text);

// ---- notification centre

// Posted by the platform when the drawing surface comes back after a loss.
inline constexpr const char* kEventComeToForeground = "event_come_to_foreground";

class Notifications {
  public:
    using Handler = std::function<void()>;
    static Notifications& instance();

    // Several observers may share an owner; an owner may observe several names.
    void add(const void* owner, const std::string& name, Handler handler);
    void remove(const void* owner, const std::string& name);
    void removeAll(const void* owner);
    // Calls the observers of `name` in order of registration, on the calling thread.
    // Observers removed by an earlier handler of the same post are not called.
    void post(const std::string& name);
    size_t observerCount(const std::string& name) const;

  private:
    struct Observer {
        const void* owner;
        std::string name;
        std::shared_ptr<Handler> handler;  // reset on removal, seen by posts in flight
    };
    mutable std::mutex mutex_;
    std::vector<Observer> observers_;
};

// ---- device language

// Language ids of the game's title table; kLanguageDefault (English) for the rest.
enum Language : int {
    kLanguageChineseSimplified = 0,
    kLanguageFrench = 1,
    kLanguageGerman = 2,
    kLanguageSpanish = 3,
    kLanguageRussian = 4,
    kLanguageKorean = 5,
    kLanguageJapanese = 6,
    kLanguageDutch = 7,
    kLanguageArabic = 8,
    kLanguageHindi = 9,
    kLanguageDefault = 10,
};

// A locale name ("de", "de_DE.UTF-8", "zh-Hans", "pt_BR") to a language id.
int languageForLocale(std::string_view locale);
// Overrides the environment (a locale name); std::nullopt returns to it.
void setDeviceLocale(std::optional<std::string> locale);
int deviceLanguage();

// ---- game-thread task queue

class TaskQueue {
  public:
    using Task = std::function<void()>;
    // Safe from any thread.
    void post(Task task);
    // Runs, in order, the tasks posted before the call; tasks they post wait for the
    // next drain. Returns the number run.
    size_t drain();
    size_t pending() const;

  private:
    mutable std::mutex mutex_;
    std::vector<Task> tasks_;
};

// The queue the game loop drains once a frame.
TaskQueue& gameThreadQueue();
inline void runOnGameThread(TaskQueue::Task task) {
    gameThreadQueue().post(std::move(task));
}

}  // namespace kite
