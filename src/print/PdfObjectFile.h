// The object layer of a PDF file written front to back: numbered objects, deflated streams, the
// cross-reference table and the trailer. Streams are compressed and written on a second thread
// while the caller draws the next page; at most a few megabytes wait in between, so memory stays
// flat however many pages the file gets.
#pragma once

#include <QString>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tessaly::print {

// Appends `value` as a PDF number: an integer when it is one, otherwise up to six decimals, which
// keeps Qt's positions in 64ths of a pixel exact.
void AppendPdfNumber(std::string& out, double value);

class PdfObjectFile {
public:
    // Opens (truncates) the file and writes the header. Throws std::runtime_error when it cannot.
    explicit PdfObjectFile(const QString& fileName);
    // Writes into `fd`, a new empty file opened for writing, which it takes over (and closes).
    explicit PdfObjectFile(int fd);
    // `fileName` opened for writing, created or truncated. Throws std::runtime_error when it cannot.
    static int OpenForWriting(const QString& fileName);
    // Stops the writing thread; an unfinished file is left as it is, for the caller to remove.
    ~PdfObjectFile();
    PdfObjectFile(const PdfObjectFile&) = delete;
    PdfObjectFile& operator=(const PdfObjectFile&) = delete;

    // A new object number, to refer to before the object is written.
    int Reserve();
    // Object `id` with `body` (a dictionary, an array…). Throws when an earlier write failed.
    void Write(int id, std::string body);
    // Object `id` as a stream: `dictionary` holds the entries other than /Length and /Filter (without
    // the << >>); `data` is deflated unless `compress` is false.
    void WriteStream(int id, std::string dictionary, std::string data, bool compress = true);
    // Writes the cross-reference table and the trailer, syncs and closes the file. Throws when any
    // part of the file could not be written.
    void Finish(int catalogId, int infoId);

private:
    struct Job {
        int id;
        std::string head;   // the object up to the stream's data, or all of it
        std::string data;
        bool stream;
        bool compress;
    };

    void Enqueue(Job job);
    void Run();
    void Put(const Job& job);
    void Append(const char* bytes, std::size_t length);
    void Flush();
    void ThrowIfFailed();

    int fd_ = -1;
    std::uint64_t offset_ = 0;
    std::string buffer_;
    std::vector<std::uint64_t> offsets_;   // by object number; 0 while not written
    int nextId_ = 1;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Job> queue_;
    std::size_t queuedBytes_ = 0;
    bool stopping_ = false;
    bool busy_ = false;
    std::string error_;   // the first write failure, seen by the drawing thread
    std::thread writer_;
};

} // namespace tessaly::print
