// The floating paste button's screen logic on a real store: the clipboard preview, the
// parser's summary, the end of a drag and the preview's buttons.
#include <gtest/gtest.h>

#include "screen_fixture.h"
#include "ui/clipboard_text.h"

namespace kivo {
namespace {

using test::ScreenTest;

// A clipboard held in memory; it answers at once.
class MemoryClipboardText : public ClipboardText {
public:
    void read(Done done) override { done(text); }
    std::optional<std::string> text;
};

class PasteTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        model->setClipboard(clipboard);
    }
    MemoryClipboardText clipboard;
};

TEST(PasteParsedSummary, NamesWhatTheParserFindsOrSaysItFoundNothing) {
    const std::pair<const char*, const char*> cases[] = {
        {"张三 13812345678 广东省 深圳市 南山区 科技园1号", "识别到：张三 13812345678 广东省深圳市南山区科技园1号"},
        {"13812345678 广东省深圳市南山区科技园1号", "识别到： 13812345678 广东省深圳市南山区科技园1号"},
        {"张三 13812345678", "识别到：张三 13812345678 "},
        {"张三", kPasteNotRecognisedSummary},
        {"", kPasteNotRecognisedSummary},
        {"13812345678", "识别到： 13812345678 "},
        // Regions alone, without phone or street, are not enough.
        {"张三 广东省深圳市南山区", kPasteNotRecognisedSummary},
    };
    for (const auto& [text, summary] : cases) EXPECT_EQ(pasteParsedSummary(text), summary) << text;
}

TEST_F(PasteTest, NoTextReportsAnEmptyClipboardAndTextOpensThePreviewUntrimmed) {
    const std::optional<std::string> empty[] = {std::nullopt, "", " \t\r\n ", "\n\n"};
    for (const auto& text : empty) {
        clipboard.text = text;
        model->preparePastePreview();
        EXPECT_EQ(model->state().resultMessage, kEmptyClipboardMessage) << text.value_or("(none)");
        EXPECT_TRUE(model->state().showAddressResult);
        EXPECT_FALSE(model->sheets().isOpen(Sheet::pastePreview));
        // The same message again still opens the alert.
        model->closeResultAlert();
    }

    clipboard.text = "  张三 13812345678\n广东省深圳市南山区科技园1号\n";
    model->preparePastePreview();
    EXPECT_TRUE(model->sheets().isOpen(Sheet::pastePreview));
    EXPECT_EQ(model->state().pastePreviewText, *clipboard.text);
    EXPECT_FALSE(model->state().showAddressResult);
}

TEST_F(PasteTest, ATapOpensThePreviewAndAMoveStoresTheNewPlaceAtOnce) {
    clipboard.text = "张三";
    model->endFabDrag(7.9, -7.9, 390, 844);
    EXPECT_TRUE(model->sheets().isOpen(Sheet::pastePreview));
    EXPECT_EQ(model->state().fabX, 0.0);
    EXPECT_EQ(model->state().fabY, 0.0);
    EXPECT_FALSE(defaults->contains(fabkeys::x));
    EXPECT_FALSE(defaults->contains(fabkeys::y));

    model->setShowPastePreview(false);
    model->endFabDrag(-120, -300.5, 390, 844);
    EXPECT_FALSE(model->sheets().isOpen(Sheet::pastePreview));
    EXPECT_EQ(model->state().fabX, -120.0);
    EXPECT_EQ(model->state().fabY, -300.5);
    model->endFabDrag(-500, 400, 390, 844);
    EXPECT_EQ(model->state().fabX, -240.0);
    EXPECT_EQ(model->state().fabY, -20.0);

    // The place outlives the screen; a restore puts it back to the corner.
    ContentModel next(*store, *defaults, remover);
    EXPECT_EQ(next.state().fabX, -240.0);
    EXPECT_EQ(next.state().fabY, -20.0);
    next.resetFabPosition();
    EXPECT_EQ(defaults->number(fabkeys::x, 1.0), 0.0);
    EXPECT_EQ(defaults->number(fabkeys::y, 1.0), 0.0);
}

TEST_F(PasteTest, PastingSendsTheCapturedTextAsItWasRead) {
    // Only a name: nothing recognised, still offered and sent unchanged.
    const std::string captured = " 张三\n";
    clipboard.text = captured;
    model->preparePastePreview();
    clipboard.text = "后来复制的";

    model->pasteFromPreview();
    EXPECT_FALSE(model->sheets().isOpen(Sheet::pastePreview));
    EXPECT_EQ(sent->last(), NavCommand{nav::PasteClipboard{captured}});
}

TEST_F(PasteTest, ThePreviewFromSettingsReadsTheClipboardOnceTheSettingsHaveLeft) {
    clipboard.text = "张三 13812345678";
    model->setShowSettings(true);
    model->openClipboardPreviewFromSettings();
    EXPECT_FALSE(model->sheets().isOpen(Sheet::settings));
    clipboard.text = "设置离开后的文字";  // read when the sheet is gone, not when the button was pressed
    EXPECT_FALSE(model->sheets().isOpen(Sheet::pastePreview));
    model->sheets().left(Sheet::settings);
    EXPECT_TRUE(model->sheets().isOpen(Sheet::pastePreview));
    EXPECT_EQ(model->state().pastePreviewText, "设置离开后的文字");

    // An empty clipboard reports its message instead, also then.
    model->setShowPastePreview(false);
    model->setShowSettings(true);
    clipboard.text.reset();
    model->openClipboardPreviewFromSettings();
    EXPECT_FALSE(model->state().showAddressResult);
    model->sheets().left(Sheet::settings);
    EXPECT_TRUE(model->state().showAddressResult);
    EXPECT_FALSE(model->sheets().isOpen(Sheet::pastePreview));
}

TEST_F(PasteTest, SettingsClosesThePreviewThenOpensTheSettings) {
    clipboard.text = "张三 13812345678";
    model->preparePastePreview();
    std::vector<std::pair<bool, bool>> seen;  // (preview, settings) after each change
    auto watch = model->signalChanged.connect(
        [&] { seen.emplace_back(model->sheets().isOpen(Sheet::pastePreview), model->sheets().isOpen(Sheet::settings)); });
    model->openSettingsFromPastePreview();
    watch.disconnect();
    EXPECT_EQ(seen, (std::vector<std::pair<bool, bool>>{{false, false}, {false, true}}));
    EXPECT_FALSE(sent->last());
}

}  // namespace
}  // namespace kivo
