// Killing the app (SIGKILL) while it saves: a batch creation of 200 and typing in the edit
// sheet. Every change whose action had returned is on disk at the next start, and the
// change in flight is there whole or not at all.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <random>
#include <sstream>
#include <thread>

#include "../model/test_support.h"
#include "app_launch.h"
#include "model/text.h"

namespace kivo {
namespace {

using test::AppLaunch;
using test::createBatch;
using Report = std::function<void(const std::string&)>;

// Runs `work` in a child process and kills it with SIGKILL after `delay`. Returns the lines
// the child reported, each sent only after the step it describes had returned.
std::vector<std::string> killDuring(std::chrono::milliseconds delay, const std::function<void(const Report&)>& work) {
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
    const pid_t child = fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        close(fds[0]);
        work([fd = fds[1]](const std::string& line) {
            const std::string out = line + "\n";  // shorter than PIPE_BUF: one whole write
            if (write(fd, out.data(), out.size()) < 0) _exit(3);
        });
        _exit(0);
    }
    close(fds[1]);
    std::this_thread::sleep_for(delay);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    std::string text;
    char buf[4096];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<std::size_t>(n));
    close(fds[0]);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended on its own: " << status;
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class KillTest : public test::TempDirTest {
protected:
    // The next start on the same folder, as the user would see it.
    std::unique_ptr<AppLaunch> restart() {
        auto app = std::make_unique<AppLaunch>(dir);
        EXPECT_FALSE(app->defaults.movedAside());
        EXPECT_THAT(app->damagedKeys(), testing::IsEmpty());
        return app;
    }
};

TEST_F(KillTest, BatchCreationKeepsEveryBatchShownSavedAndTheOneInFlightWholeOrNot) {
    constexpr int kBatch = 200;
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> delayMs(20, 400);
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::string prefix = "第" + std::to_string(round) + "轮";
        std::vector<Uuid> before;
        std::optional<Uuid> selectedBefore;
        {
            auto app = restart();
            if (app->store.profiles().size() > 2000) {  // keep the document of a round small
                app.reset();
                std::filesystem::remove_all(dir);
                std::filesystem::create_directories(dir);
                app = restart();
            }
            // A fresh store's first identity is stored with the first change of the list.
            if (app->store.profiles().size() == 1) createBatch(app->model, kBatch, "起始");
            before = app->ids();
            selectedBefore = app->store.selectedID();
        }

        const auto lines = killDuring(std::chrono::milliseconds(delayMs(rng)), [&](const Report& report) {
            AppLaunch app(dir);
            for (;;) {
                createBatch(app.model, kBatch, prefix);
                report(std::to_string(app.store.profiles().size()) + " " + app.store.profiles().back().id.toString());
            }
        });

        auto app = restart();
        const auto stored = app->ids();
        ASSERT_GE(stored.size(), before.size());
        EXPECT_TRUE(std::equal(before.begin(), before.end(), stored.begin())) << "an identity from before was lost";
        // Every batch the child had finished is there, up to its last identity.
        std::size_t shown = before.size();
        for (const auto& line : lines) {
            std::istringstream fields(line);
            std::size_t count = 0;
            std::string lastID;
            fields >> count >> lastID;
            ASSERT_GE(stored.size(), count) << "a batch shown saved was lost";
            EXPECT_EQ(stored[count - 1].toString(), lastID);
            shown = count;
        }
        // The batch in flight is either all there or not at all, with its names in order.
        EXPECT_TRUE(stored.size() == shown || stored.size() == shown + kBatch) << stored.size() << " after " << shown;
        for (std::size_t i = before.size(); i < stored.size(); ++i)
            ASSERT_EQ(app->store.profiles()[i].name,
                      prefix + " " + twoDigits(static_cast<int>((i - before.size()) % kBatch) + 1));
        // It reopens on the selection last shown saved, or on the first of the batch in flight.
        std::set<Uuid> expected{lines.empty() ? *selectedBefore : stored[shown - kBatch]};
        if (stored.size() > shown) expected.insert(stored[shown]);
        ASSERT_TRUE(app->store.selectedID());
        EXPECT_TRUE(expected.count(*app->store.selectedID()));
    }
}

// The UTF-8 characters of a text, one keystroke each.
std::vector<std::string> keystrokes(const std::string& text) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t n = 1;
        while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80) ++n;
        out.push_back(text.substr(i, n));
        i += n;
    }
    return out;
}

TEST_F(KillTest, TypingInTheEditSheetKeepsTheLastKeystrokeShownSaved) {
    struct Field {
        const char* label;
        void (ContentModel::*type)(const Uuid&, const std::string&);
        std::string BrowserProfile::*value;
        std::string BrowserProfile::*other;
    };
    const Field fields[] = {
        {"名称", &ContentModel::editName, &BrowserProfile::name, &BrowserProfile::note},
        {"备注（手机号/用途）", &ContentModel::editNote, &BrowserProfile::note, &BrowserProfile::name},
    };
    const auto keys = keystrokes("张三 客户A 13812345678 深圳市南山区科技园科苑路 15 号 3 栋");
    const int n = static_cast<int>(keys.size());
    // After keystroke j the field holds this: typed to the end, erased to nothing, typed again...
    auto textAfter = [&](int j) {
        const int phase = j % (2 * n);
        const int length = phase <= n ? phase : 2 * n - phase;
        std::string text;
        for (int i = 0; i < length; ++i) text += keys[static_cast<std::size_t>(i)];
        return text;
    };

    std::mt19937 rng(11);
    std::uniform_int_distribution<int> delayMs(20, 600);
    for (const auto& field : fields) {
        for (int round = 0; round < 5; ++round) {
            SCOPED_TRACE(std::string(field.label) + " round " + std::to_string(round));
            std::vector<BrowserProfile> before;
            {
                auto app = restart();
                if (app->store.profiles().size() < 50) createBatch(app->model, 50, "客户");
                before = app->store.profiles();
            }
            const BrowserProfile target = before[2];

            const auto lines = killDuring(std::chrono::milliseconds(delayMs(rng)), [&](const Report& report) {
                AppLaunch app(dir);
                app.model.setShowIdentities(true);
                app.model.editIdentity(target.id);
                for (int j = 1;; ++j) {
                    (app.model.*field.type)(target.id, textAfter(j));
                    report(std::to_string(j));
                }
            });

            auto app = restart();
            EXPECT_EQ(app->ids().size(), before.size()) << "identities were lost or added";
            for (std::size_t i = 0; i < before.size(); ++i) {
                if (i == 2) continue;  // the identity being typed into
                EXPECT_EQ(app->store.profiles()[i], before[i]);
            }
            const BrowserProfile& stored = app->store.profiles()[2];
            EXPECT_EQ(stored.*field.other, target.*field.other);
            // The last keystroke that returned, or the one in flight.
            const int last = lines.empty() ? 0 : std::stoi(lines.back());
            const std::string shown = last == 0 ? target.*field.value : textAfter(last);
            EXPECT_THAT(stored.*field.value, testing::AnyOf(shown, textAfter(last + 1)))
                << "after keystroke " << last;
        }
    }
}

}  // namespace
}  // namespace kivo
