#include "platform/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <atomic>

#include "platform/FileSystem.h"
#include "platform/QtPath.h"

namespace platform {
namespace {

std::atomic<std::int64_t> gFailAfterBytes{-1};

constexpr auto& Q = ToQPath;

}  // namespace

namespace testing {
void FailWritesAfter(std::int64_t bytes) {
    gFailAfterBytes = bytes;
}
}  // namespace testing

Result ReplaceFileContents(std::string_view path, std::string_view bytes) {
    const std::string shown(path);
    const QString qpath = Q(path);
    if (path.empty()) {
        return Result::Fail("No file name given.");
    }
    if (QFileInfo(qpath).isDir()) {
        return Result::Fail("Cannot write " + shown + ": a folder of that name exists.");
    }
    if (!QFileInfo(qpath).absoluteDir().exists()) {
        return Result::Fail("Cannot write " + shown + ": the folder does not exist.");
    }
    QSaveFile file(qpath);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly)) {
        return Result::Fail("Cannot write " + shown + ": " + file.errorString().toStdString());
    }
    std::int64_t limit = gFailAfterBytes.load();
    std::string_view rest = bytes;
    while (!rest.empty()) {
        std::string_view chunk = rest.substr(0, 4096);
        if (limit >= 0) {
            if (limit < static_cast<std::int64_t>(chunk.size())) {
                chunk = chunk.substr(0, static_cast<size_t>(limit));
                file.write(chunk.data(), static_cast<qint64>(chunk.size()));
                file.cancelWriting();
                return Result::Fail("Cannot write " + shown + ": No space left on device");
            }
            limit -= static_cast<std::int64_t>(chunk.size());
        }
        if (file.write(chunk.data(), static_cast<qint64>(chunk.size())) !=
            static_cast<qint64>(chunk.size())) {
            const std::string why = file.errorString().toStdString();
            file.cancelWriting();
            return Result::Fail("Cannot write " + shown + ": " + why);
        }
        rest.remove_prefix(chunk.size());
    }
    if (!file.commit()) {
        return Result::Fail("Cannot write " + shown + ": " + file.errorString().toStdString());
    }
    return Result::Ok();
}

std::string JoinCrLf(const std::vector<std::string>& lines) {
    size_t size = 0;
    for (const auto& l : lines) {
        size += l.size() + 2;
    }
    std::string out;
    out.reserve(size);
    for (const auto& l : lines) {
        out += l;
        out += "\r\n";
    }
    return out;
}

Result SaveTextLines(std::string_view path, const std::vector<std::string>& lines) {
    return ReplaceFileContents(path, JoinCrLf(lines));
}

TextItemReader::TextItemReader(std::string bytes) : text_(std::move(bytes)) {}

std::string TextItemReader::ReadItem() {
    return Read(true);
}

std::string TextItemReader::ReadLine() {
    return Read(false);
}

std::string TextItemReader::ReadRawLine() {
    const size_t n = text_.size();
    const size_t start = pos_;
    while (pos_ < n && text_[pos_] != '\n' &&
           !(text_[pos_] == '\r' && pos_ + 1 < n && text_[pos_ + 1] == '\n')) {
        ++pos_;
    }
    std::string line = text_.substr(start, pos_ - start);
    if (pos_ < n && text_[pos_] == '\r') {
        ++pos_;
    }
    if (pos_ < n && text_[pos_] == '\n') {
        ++pos_;
    }
    return line;
}

std::string TextItemReader::ReadTextLine() {
    while (pos_ < text_.size() && text_[pos_] == ' ') {
        ++pos_;
    }
    return ReadRawLine();
}

std::string TextItemReader::Read(bool stopAtComma) {
    const size_t n = text_.size();
    while (pos_ < n && text_[pos_] == ' ') {
        ++pos_;
    }
    auto atLineEnd = [&](size_t i) {
        return text_[i] == '\n' || (text_[i] == '\r' && i + 1 < n && text_[i + 1] == '\n');
    };
    auto skipLineEnd = [&]() {
        if (pos_ < n && text_[pos_] == '\r') {
            ++pos_;
        }
        if (pos_ < n && text_[pos_] == '\n') {
            ++pos_;
        }
    };
    std::string item;
    if (pos_ < n && text_[pos_] == '"') {
        const size_t close = text_.find('"', pos_ + 1);
        if (close == std::string::npos) {
            // An unclosed quote ends with its line, not with the file.
            ++pos_;
            const size_t start = pos_;
            while (pos_ < n && !atLineEnd(pos_)) {
                ++pos_;
            }
            item = text_.substr(start, pos_ - start);
            skipLineEnd();
            return item;
        }
        item = text_.substr(pos_ + 1, close - pos_ - 1);
        pos_ = close + 1;
        // The rest of the field after the closing quote is not part of the item.
        while (pos_ < n && !atLineEnd(pos_) && !(stopAtComma && text_[pos_] == ',')) {
            ++pos_;
        }
    } else {
        const size_t start = pos_;
        while (pos_ < n && !atLineEnd(pos_) && !(stopAtComma && text_[pos_] == ',')) {
            ++pos_;
        }
        item = text_.substr(start, pos_ - start);
    }
    if (pos_ < n && text_[pos_] == ',') {
        ++pos_;
    } else {
        skipLineEnd();
    }
    return item;
}

Result OpenTextReader(std::string_view path, TextItemReader& reader) {
    std::string bytes;
    if (Result r = ReadFileBytes(path, bytes); !r) {
        return r;
    }
    reader = TextItemReader(std::move(bytes));
    return Result::Ok();
}

}  // namespace platform
