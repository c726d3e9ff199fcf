#pragma once

#include <QtGlobal>

#include <csignal>

#include <sys/resource.h>

// Sets the file-size limit until lifted (at the latest when it goes out of scope); writing past it
// fails with EFBIG, as on a full disk, instead of ending the test with SIGXFSZ.
class FileSizeLimit
{
public:
    FileSizeLimit()
    {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_saved);
    }
    ~FileSizeLimit() { lift(); }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    void set(qint64 bytes)
    {
        rlimit limit = m_saved;
        limit.rlim_cur = static_cast<rlim_t>(bytes);
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    void lift() { setrlimit(RLIMIT_FSIZE, &m_saved); }

private:
    rlimit m_saved{};
};
