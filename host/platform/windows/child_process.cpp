/*
 * Runs commands without a console window, either started and left alone or with their standard
 * output collected through a pipe. Both ways share one process-creation helper and differ in
 * whether the child inherits handles. When collecting, the order matters: close our write end,
 * read to the end, then wait for the process.
 */
#include "child_process.h"

#include <windows.h>

#include <vector>

namespace varnik {
namespace {

// Owns one kernel handle.
struct Handle {
    HANDLE value = nullptr;
    Handle() = default;
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() { reset(); }
    void reset() {
        // Null and INVALID_HANDLE_VALUE both count as holding nothing. Setting null afterwards
        // lets the destructor follow an explicit reset without closing twice.
        if (value != nullptr && value != INVALID_HANDLE_VALUE) {
            CloseHandle(value);
        }
        value = nullptr;
    }
};

bool create_process(const std::wstring& command_line, const wchar_t* folder, STARTUPINFOW& start,
                    bool inherit_handles, PROCESS_INFORMATION& started) {
    // CreateProcessW may write into the command line.
    std::vector<wchar_t> line(command_line.begin(), command_line.end());
    // The copied range has no terminator, and CreateProcessW needs one.
    line.push_back(L'\0');
    return CreateProcessW(nullptr, line.data(), nullptr, nullptr, inherit_handles ? TRUE : FALSE,
                          CREATE_NO_WINDOW, nullptr, folder, &start, &started) != FALSE;
}

}  // namespace

bool start_hidden(const std::wstring& command_line, const std::wstring& folder) {
    STARTUPINFOW start{};
    start.cb = sizeof start;
    PROCESS_INFORMATION started{};
    if (!create_process(command_line, folder.c_str(), start, false, started)) {
        return false;
    }
    // Closing these handles does not end the process; it only gives up our hold on it.
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
    return true;
}

std::optional<std::string> captured_output(const std::wstring& command_line) {
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    Handle read_end;
    Handle write_end;
    // Both ends are created inheritable, then the read end is taken back so that the child
    // receives only the end it writes to.
    if (!CreatePipe(&read_end.value, &write_end.value, &inheritable, 0) ||
        !SetHandleInformation(read_end.value, HANDLE_FLAG_INHERIT, 0)) {
        return std::nullopt;
    }
    STARTUPINFOW start{};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdOutput = write_end.value;
    // STARTF_USESTDHANDLES applies to all three streams, so the two not captured are set to the
    // host's own.
    start.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    start.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION started{};
    const bool ok = create_process(command_line, nullptr, start, true, started);
    // Only the child holds the write end now, so the read ends with its output.
    write_end.reset();
    if (!ok) {
        return std::nullopt;
    }
    CloseHandle(started.hThread);
    std::string output;
    char buffer[4096];
    DWORD got = 0;
    // Each pass takes at most 4096 bytes. Once the last write end is closed and the pipe is
    // drained, ReadFile fails and the loop ends.
    while (ReadFile(read_end.value, buffer, sizeof buffer, &got, nullptr) && got > 0) {
        output.append(buffer, got);
    }
    // Waiting comes after reading: a child blocked on a full pipe would never exit if we waited
    // first.
    WaitForSingleObject(started.hProcess, INFINITE);
    CloseHandle(started.hProcess);
    return output;
}

}  // namespace varnik
