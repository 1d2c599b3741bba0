#pragma once
// The exception kinds the competition model and its helpers raise. Every
// error that reaches the user carries one readable message.

#include <exception>
#include <string>

class Exception : public std::exception {
public:
    explicit Exception(std::string message) : message_(std::move(message)) {}
    const std::string& Message() const noexcept { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

// A text that is not a valid number.
class ConvertError : public Exception {
    using Exception::Exception;
};

class StreamError : public Exception {
    using Exception::Exception;
};

class ReadError : public StreamError {
public:
    ReadError() : StreamError("Stream read error") {}
};

class WriteError : public StreamError {
public:
    WriteError() : StreamError("Stream write error") {}
};

class FileCreateError : public StreamError {
public:
    explicit FileCreateError(const std::string& fileName)
        : StreamError("Cannot create file " + fileName) {}
};

class FileOpenError : public StreamError {
public:
    explicit FileOpenError(const std::string& fileName)
        : StreamError("Cannot open file " + fileName) {}
};
