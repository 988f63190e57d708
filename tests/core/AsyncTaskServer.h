#pragma once
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

// A cpp-httplib server on 127.0.0.1 for the download tests, started once per suite:
//   /files/NAME   the bytes put under NAME (404 with a body when there are none), hits counted per path
//   /error        500 with an error page
//   /cut          declares 1000 bytes, sends 400, drops the connection
//   /slow         kSlowSize bytes in kSlowChunks chunks, a little apart (for progress)
//   /hang         answers only when released (for time-outs)
//   /echo         POST: answers with the request's body
class AsyncTaskServer {
public:
    static constexpr size_t kSlowChunks = 40;
    static constexpr size_t kSlowSize = kSlowChunks * 1024;

    void Start() {
        released_ = false;
        server_ = std::make_unique<httplib::Server>();
        auto& s = *server_;
        s.set_keep_alive_timeout(1);
        s.Get(R"(/files/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex_);
            hits_[req.path]++;
            auto it = files_.find(req.matches[1].str());
            if (it == files_.end()) {
                res.status = 404;
                res.set_content("no such file", "text/plain");
                return;
            }
            res.set_content(it->second, "application/octet-stream");
        });
        s.Get("/error", [this](const httplib::Request& req, httplib::Response& res) {
            Count(req.path);
            res.status = 500;
            res.set_content("<html>server error</html>", "text/html");
        });
        s.Get("/cut", [this](const httplib::Request& req, httplib::Response& res) {
            Count(req.path);
            res.set_content_provider(1000, "application/octet-stream", [](size_t offset, size_t, httplib::DataSink& sink) {
                if (offset > 0) return false;
                const std::string part(400, 'x');
                sink.write(part.data(), part.size());
                return true;
            });
        });
        s.Get("/slow", [this](const httplib::Request& req, httplib::Response& res) {
            Count(req.path);
            res.set_content_provider(kSlowSize, "application/octet-stream", [](size_t, size_t, httplib::DataSink& sink) {
                std::this_thread::sleep_for(std::chrono::milliseconds(3));
                const std::string chunk(kSlowSize / kSlowChunks, 's');
                sink.write(chunk.data(), chunk.size());
                return true;
            });
        });
        s.Get("/hang", [this](const httplib::Request& req, httplib::Response& res) {
            Count(req.path);
            std::unique_lock lock(hangMutex_);
            hangCv_.wait_for(lock, std::chrono::seconds(10), [this] { return released_; });
            res.set_content("late", "text/plain");
        });
        s.Post("/echo", [this](const httplib::Request& req, httplib::Response& res) {
            Count(req.path);
            res.set_content(req.body, "text/plain");
        });
        port_ = s.bind_to_any_port("127.0.0.1");
        listener_ = std::thread([this] { server_->listen_after_bind(); });
        while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    void Stop() {
        {
            std::lock_guard lock(hangMutex_);
            released_ = true;
        }
        hangCv_.notify_all();
        server_->stop();
        listener_.join();
        server_.reset();
    }

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    int port() const { return port_; }

    void Put(const std::string& name, std::string bytes) {
        std::lock_guard lock(mutex_);
        files_[name] = std::move(bytes);
    }
    int Hits(const std::string& path) {
        std::lock_guard lock(mutex_);
        return hits_[path];
    }
    void Reset() {
        std::lock_guard lock(mutex_);
        files_.clear();
        hits_.clear();
    }

private:
    void Count(const std::string& path) {
        std::lock_guard lock(mutex_);
        hits_[path]++;
    }

    std::unique_ptr<httplib::Server> server_;
    std::thread listener_;
    int port_ = 0;
    std::mutex mutex_;
    std::map<std::string, std::string> files_;
    std::map<std::string, int> hits_;
    std::mutex hangMutex_;
    std::condition_variable hangCv_;
    bool released_ = false;
};
