/*
 * Carries functions from other threads to the thread that owns a hidden window. A poster adds a
 * task to the shared UiTasks and posts a message; that thread's message loop delivers it to
 * queue_proc, which runs the waiting tasks in order. The owner must therefore keep pumping
 * messages.
 */
#include "ui_thread.h"

#include <windows.h>

#include <deque>
#include <mutex>

namespace varnik {
namespace {

constexpr UINT kRunTasks = WM_APP + 1;
constexpr const wchar_t* kClassName = L"VarnikCRM.ui-thread";

}  // namespace

// Tasks wait in the list; one message wakes the window to run them all.
struct UiTasks {
    // Guards both the list and `window`; a null window means that tasks are no longer accepted.
    std::mutex mutex;
    std::deque<std::function<void()>> tasks;
    HWND window = nullptr;

    void post(std::function<void()> task) {
        std::lock_guard lock(mutex);
        if (window == nullptr) {
            return;
        }
        tasks.push_back(std::move(task));
        // Only the step from empty to one task posts a message: three quick posts cause one
        // wake-up. run() empties the list, so the next post wakes the window again.
        if (tasks.size() == 1) {
            PostMessageW(window, kRunTasks, 0, 0);
        }
    }

    void run() {
        std::deque<std::function<void()>> due;
        {
            std::lock_guard lock(mutex);
            due.swap(tasks);
        }
        // Runs without the lock, so a task may post another one; that waits for the next message.
        for (auto& task : due) {
            task();
        }
    }
};

namespace {

LRESULT CALLBACK queue_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == kRunTasks) {
        auto* tasks = reinterpret_cast<UiTasks*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        // Messages sent while the window is being created arrive before the pointer is set.
        if (tasks != nullptr) {
            tasks->run();
        }
        return 0;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace

UiThread::UiThread() : tasks_(std::make_shared<UiTasks>()) {
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = queue_proc;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.lpszClassName = kClassName;
    RegisterClassExW(&window_class);
    HWND window = CreateWindowExW(0, kClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    // The pointer is set before the window is published under the lock, so a wake-up cannot come
    // first and be lost.
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(tasks_.get()));
    std::lock_guard lock(tasks_->mutex);
    tasks_->window = window;
}

UiThread::~UiThread() { close(); }

// May be called twice: the second call finds a null window. It belongs on the creating thread, as
// DestroyWindow works only there. `dropped` outlives the lock, so destroying a task cannot block
// on it.
void UiThread::close() {
    HWND window = nullptr;
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard lock(tasks_->mutex);
        std::swap(window, tasks_->window);
        dropped.swap(tasks_->tasks);
    }
    if (window != nullptr) {
        DestroyWindow(window);
    }
}

std::function<void(std::function<void()>)> UiThread::poster() const {
    return [tasks = tasks_](std::function<void()> task) { tasks->post(std::move(task)); };
}

}  // namespace varnik
