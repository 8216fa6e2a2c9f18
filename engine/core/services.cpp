// services.cpp - message box, notifications, device language, task queue.
#include "core/services.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "core/log.h"
#include "core/trace.h"

namespace kite {

// ---- message box

namespace {

std::mutex gPresenterMutex;
MessagePresenter gPresenter;

}  // namespace

void setMessagePresenter(MessagePresenter presenter) {
    std::lock_guard lock(gPresenterMutex);
    gPresenter = std::move(presenter);
}

// Tracing and logging come first and don't depend on a presenter, so a headless run still leaves a
// record of the box.
void showMessageBox(const std::string& title, const std::string& text) {
    emitTrace("message", {{"title", title}, {"text", text}});
    logLine("message box \"%s\": %s", title.c_str(), text.c_str());
    // The presenter is copied under the lock and called after it is released. A presenter may then
    // replace itself or open another box without waiting on a mutex its own thread holds.
    MessagePresenter presenter;
    {
        std::lock_guard lock(gPresenterMutex);
        presenter = gPresenter;
    }
    if (presenter) presenter(title, text);
}

// ---- notification centre

Notifications& Notifications::instance() {
    static Notifications centre;
    return centre;
}

void Notifications::add(const void* owner, const std::string& name, Handler handler) {
    // Calling an empty std::function throws, so an empty handler is dropped here and post() needs
    // no check.
    if (!handler) return;
    std::lock_guard lock(mutex_);
    // Nothing looks for duplicates: adding the same owner and name twice gives two calls per post,
    // and one remove() takes out both.
    observers_.push_back({owner, name, std::make_shared<Handler>(std::move(handler))});
}

void Notifications::remove(const void* owner, const std::string& name) {
    std::lock_guard lock(mutex_);
    std::erase_if(observers_, [&](Observer& o) {
        // The list holds the lasting reference to a handler. Dropping it makes the weak pointers
        // collected by a running post() expire, unless that handler is executing at the moment.
        if (o.owner != owner || o.name != name) return false;
        o.handler.reset();
        return true;
    });
}

void Notifications::removeAll(const void* owner) {
    std::lock_guard lock(mutex_);
    std::erase_if(observers_, [&](Observer& o) {
        if (o.owner != owner) return false;
        o.handler.reset();
        return true;
    });
}

void Notifications::post(const std::string& name) {
    // Handlers run unlocked (they may add or remove observers); weak references let
    // a removal made during this post take effect at once.
    std::vector<std::weak_ptr<Handler>> targets;
    {
        std::lock_guard lock(mutex_);
        for (const Observer& o : observers_)
            if (o.name == name) targets.push_back(o.handler);
    }
    // If A's handler removes B, B's lock() yields null and B is skipped. The locked pointer also
    // keeps a handler alive while it removes itself. Observers added during the post are not in
    // `targets` and wait for the next one.
    for (const auto& weak : targets)
        if (auto handler = weak.lock()) (*handler)();
}

size_t Notifications::observerCount(const std::string& name) const {
    std::lock_guard lock(mutex_);
    return static_cast<size_t>(std::count_if(observers_.begin(), observers_.end(),
                                             [&](const Observer& o) { return o.name == name; }));
}

// ---- device language

namespace {

std::mutex gLocaleMutex;
std::optional<std::string> gLocaleOverride;

std::string lower(std::string_view s) {
    std::string out(s);
    // std::tolower is undefined for negative values, which a plain char can hold, hence the cast
    // to unsigned char.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

int languageForLocale(std::string_view locale) {
    // "ll", "ll_CC", "ll-Script", "ll_CC.charset@modifier": the language, then the rest.
    const std::string name = lower(locale);
    // "de_DE.UTF-8" becomes "de_de.utf-8" and splits into "de" and "de.utf-8". Without a separator
    // `end` is npos and the whole name is the language; `rest` needs its own case, because npos +
    // 1 wraps to 0 and would copy the whole name.
    const size_t end = name.find_first_of("_-.@");
    const std::string language = name.substr(0, end);
    const std::string rest = end == std::string::npos ? "" : name.substr(end + 1);
    if (language == "zh") {
        // Only simplified Chinese has its own picture.
        const bool traditional = rest.starts_with("tw") || rest.starts_with("hk") ||
                                 rest.starts_with("mo") || rest.starts_with("hant");
        return traditional ? kLanguageDefault : kLanguageChineseSimplified;
    }
    static constexpr std::pair<std::string_view, Language> kCodes[] = {
        {"fr", kLanguageFrench},  {"de", kLanguageGerman}, {"es", kLanguageSpanish},
        {"ru", kLanguageRussian}, {"ko", kLanguageKorean}, {"ja", kLanguageJapanese},
        {"nl", kLanguageDutch},   {"ar", kLanguageArabic}, {"hi", kLanguageHindi},
    };
    // The match is exact, so "pt_BR" or a three-letter code such as "deu" falls through to
    // kLanguageDefault.
    for (const auto& [code, id] : kCodes)
        if (language == code) return id;
    return kLanguageDefault;
}

void setDeviceLocale(std::optional<std::string> locale) {
    std::lock_guard lock(gLocaleMutex);
    gLocaleOverride = std::move(locale);
}

int deviceLanguage() {
    {
        std::lock_guard lock(gLocaleMutex);
        if (gLocaleOverride) return languageForLocale(*gLocaleOverride);
    }
    // The first variable that is set and not empty decides, even if its language is unknown:
    // LC_ALL=C gives kLanguageDefault although LANG says de_DE.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && value[0]) return languageForLocale(value);
    }
    return kLanguageDefault;
}

// ---- game-thread task queue

void TaskQueue::post(Task task) {
    if (!task) return;
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
}

size_t TaskQueue::drain() {
    // Swapping the list out lets tasks run unlocked and call post() themselves. With two tasks
    // queued, the first of which posts a third, this returns 2 and leaves one pending.
    std::vector<Task> batch;
    {
        std::lock_guard lock(mutex_);
        batch.swap(tasks_);
    }
    for (Task& task : batch) task();
    return batch.size();
}

size_t TaskQueue::pending() const {
    std::lock_guard lock(mutex_);
    return tasks_.size();
}

TaskQueue& gameThreadQueue() {
    static TaskQueue queue;
    return queue;
}

}  // namespace kite
