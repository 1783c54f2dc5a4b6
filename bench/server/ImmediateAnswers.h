#pragma once

// The least any server reached over gRPC can cost a call: a listener on a
// free loopback port that answers each message of a `Calls` stream at once
// with one answer fixed beforehand, on one thread that does nothing else,
// through gRPC's asynchronous API. No login, no session, no database.

#include "platform/transport/LockOrderChecks.h"
#include "platform/transport/appserver.grpc.pb.h"

#include <grpcpp/security/server_credentials.h>
#include <grpcpp/server_builder.h>

#include <string>
#include <thread>

namespace zelvarbench {

class ImmediateAnswers {
public:
    explicit ImmediateAnswers(zelvar::appserver::Answer answer) : answer_(std::move(answer))
    {
        ztransport::TurnLockOrderChecksOff();
        grpc::ServerBuilder builder;
        builder.AddListeningPort("127.0.0.1:0", grpc::InsecureServerCredentials(), &port_);
        builder.RegisterService(&service_);
        queue_ = builder.AddCompletionQueue();
        server_ = builder.BuildAndStart();
        thread_ = std::thread([this] { answerOneStream(); });
    }
    ~ImmediateAnswers()
    {
        server_->Shutdown();
        queue_->Shutdown();
        thread_.join();
    }
    ImmediateAnswers(const ImmediateAnswers&) = delete;
    ImmediateAnswers& operator=(const ImmediateAnswers&) = delete;

    std::string address() const { return "127.0.0.1:" + std::to_string(port_); }

private:
    bool next()
    {
        void* tag = nullptr;
        bool ok = false;
        return queue_->Next(&tag, &ok) && ok;
    }

    // Serves the first stream until its caller ends it, then drains the
    // queue so it can go.
    void answerOneStream()
    {
        grpc::ServerContext context;
        grpc::ServerAsyncReaderWriter<zelvar::appserver::Answer, zelvar::appserver::Call> stream(&context);
        service_.RequestCalls(&context, &stream, queue_.get(), queue_.get(), this);
        if (next()) {
            zelvar::appserver::Call call;
            for (;;) {
                stream.Read(&call, this);
                if (!next())
                    break;
                stream.Write(answer_, this);
                if (!next())
                    break;
            }
            stream.Finish(grpc::Status::OK, this);
        }
        void* tag = nullptr;
        bool ok = false;
        while (queue_->Next(&tag, &ok)) {
        }
    }

    const zelvar::appserver::Answer answer_;
    zelvar::appserver::AppServer::AsyncService service_;
    int port_ = 0;
    std::unique_ptr<grpc::ServerCompletionQueue> queue_;
    std::unique_ptr<grpc::Server> server_;
    std::thread thread_;
};

} // namespace zelvarbench
