/*
 * Builds the screen logic without a window: a DefaultsStore file in the test's temporary folder, a
 * ProfileStore on it, a ContentModel on both, and a SentCommands recorder on the model's command
 * binding. RecordingRemover collects the ids it is asked to remove and finishes at once, deleting
 * nothing. SetUp builds each object after the ones it refers to, and TearDown frees them in
 * reverse, so nothing outlives what it holds.
 */
#pragma once
// The screen logic on a real store in a temporary folder, with a remover that only records.
#include <memory>
#include <vector>

#include "../browser/sent_commands.h"
#include "../model/test_support.h"
#include "model/defaults_store.h"
#include "model/profile_store.h"
#include "ui/content_model.h"

namespace kivo::test {

class RecordingRemover : public WebsiteDataRemover {
public:
    // Runs done in the same call, so a caller waiting for completion goes on at once; a null done
    // is skipped.
    void removeData(const Uuid& id, std::function<void()> done) override {
        removed.push_back(id);
        if (done) done();
    }
    std::vector<Uuid> removed;
};

class ScreenTest : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        defaults = std::make_unique<DefaultsStore>(dir / "defaults.sqlite3");
        store = std::make_unique<ProfileStore>(*defaults, remover);
        model = std::make_unique<ContentModel>(*store, *defaults, remover);
        sent = std::make_unique<SentCommands>(model->bindings().command);
    }
    void TearDown() override {
        sent.reset();
        model.reset();
        store.reset();
        defaults.reset();
        TempDirTest::TearDown();
    }

    // Identities named as given, replacing the defaults.
    std::vector<Uuid> useProfiles(const std::vector<std::string>& names) {
        std::vector<BrowserProfile> list;
        for (std::size_t i = 0; i < names.size(); ++i) {
            // Ids are positions counted from 1, so {"a","b"} gives 1 and 2, each starting on
            // about:blank.
            auto p = BrowserProfile::make(static_cast<int>(i) + 1, "about:blank", std::nullopt, "");
            p.name = names[i];
            list.push_back(p);
        }
        // setProfiles replaces the whole stored list; the ids are read from the local copies made
        // above.
        store->setProfiles(list);
        std::vector<Uuid> ids;
        for (const auto& p : list) ids.push_back(p.id);
        return ids;
    }

    void editProfile(const Uuid& id, const std::function<void(BrowserProfile&)>& change) {
        // The id must exist, because profile(id) is dereferenced; the copy is changed and written
        // back whole through update.
        BrowserProfile p = *store->profile(id);
        change(p);
        store->update(p);
    }

    // Declared before the stores and the model, which keep references to it, so it is destroyed
    // after them.
    RecordingRemover remover;
    std::unique_ptr<DefaultsStore> defaults;
    std::unique_ptr<ProfileStore> store;
    std::unique_ptr<ContentModel> model;
    std::unique_ptr<SentCommands> sent;  // the commands the model sent, in order
};

}  // namespace kivo::test
