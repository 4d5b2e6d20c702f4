#include <gtest/gtest.h>

#include <functional>
#include <iterator>

#include "platform/jobs/JobSystem.h"
#include "platform/render/Texture2D.h"
#include "platform/storage/DataFolder.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "screens/PokedexLoader.h"
#include "services/LocalizationManager.h"
#include "tests/screens/ScreensFixture.h"
#include "tests/screens/TempDataFolder.h"

namespace {

// The gallery over the home screen, with pictures saved in a folder of the test's own.
class GalleryTest : public ScreensFixture {
protected:
    void SetUp() override {
        render = true;
        ScreensFixture::SetUp();
        // Decodes run inline: a busy machine cannot leave a picture unfinished when a test looks.
        JobSystem::SetDeterministic(true);
        gm->SetEnablePokedex(true);
        Frame();
        ui->Home();
    }
    void TearDown() override {
        JobSystem::SetDeterministic(false);
        ScreensFixture::TearDown();
    }
    // A saved picture of one colour with a darker disc in the middle, as the list keeps it.
    std::string Save(Color color, int i) {
        Texture2D picture(270, 270, color);
        for (int y = 0; y < 270; ++y)
            for (int x = 0; x < 270; ++x)
                if ((x - 135) * (x - 135) + (y - 135) * (y - 135) < 60 * 60)
                    picture.SetPixel(x, y, color * 0.7f);
        std::string name = ScreenshotAlbum::ShortName(270, 270, "2026-01-01_00-00-" + std::to_string(10 + i));
        DataFolder::CreateFolder(DataFolder::File("screenshots"));
        EXPECT_TRUE(DataFolder::WriteFile(DataFolder::File(name), picture.EncodeToPNG()));
        return name;
    }
    void Keep(const std::vector<std::string>& names) {
        ScreenshotItems items;
        items.ScreenshotPaths = names;
        ScreenshotAlbum::Save(items);
        ui->LoadScreenshotPaths();
    }
    std::vector<SceneObject*> Slots() {
        std::vector<SceneObject*> slots;
        Transform* content = R().PokedexContent.get();
        for (int i = 0; content && i < content->childCount(); ++i)
            slots.push_back(content->GetChild(i)->gameObject());
        return slots;
    }
    static Image* PictureOf(SceneObject* slot) {
        return slot->transform()->GetChild(0)->gameObject()->GetComponent<Image>();
    }
    static bool Broken(SceneObject* slot) {
        Transform* tile = slot->transform()->Find("Broken");
        return tile && tile->gameObject()->activeInHierarchy();
    }
    static std::string BrokenLabel(SceneObject* slot) {
        Transform* label = slot->transform()->Find("Broken/Label");
        return label ? label->gameObject()->GetComponent<Text>()->text : std::string();
    }
    void Open() {
        ASSERT_TRUE(R().PokedexBtn->activeInHierarchy());
        Tap(R().PokedexBtn->transform()->Find("Face")->gameObject()->GetComponent<Button>());
        ASSERT_TRUE(R().Pokedex->activeSelf());
    }
    TempDataFolder folder;
};

const Color kColors[] = {Color::FromBytes(252, 74, 60), Color::FromBytes(59, 210, 117),
                         Color::FromBytes(62, 168, 251)};

TEST_F(GalleryTest, SavedPicturesShowNewestFirstAndAGoneFileGetsItsOwnTile) {
    std::vector<std::string> names;
    for (int i = 0; i < 3; ++i) names.push_back(Save(kColors[i], i));
    names.push_back(Save(Color::FromBytes(255, 204, 0), 3));
    std::filesystem::remove(DataFolder::File(names[3]));  // the newest deleted by hand
    Keep(names);
    Open();
    Seconds(0.2f);
    std::vector<SceneObject*> slots = Slots();
    ASSERT_EQ(slots.size(), 4u);
    EXPECT_FALSE(R().PokedexEmpty->activeSelf());
    EXPECT_FALSE(PictureOf(slots[0])->gameObject()->activeSelf());
    EXPECT_TRUE(Broken(slots[0])) << "gone: the broken-picture tile";
    for (int i = 1; i < 4; ++i) {
        Image* picture = PictureOf(slots[size_t(i)]);
        ASSERT_TRUE(picture->gameObject()->activeSelf()) << i;
        EXPECT_FALSE(Broken(slots[size_t(i)])) << i;
        ASSERT_TRUE(picture->sprite);
        auto* texture = dynamic_cast<const Texture2D*>(picture->sprite->texture().get());
        ASSERT_TRUE(texture);
        EXPECT_TRUE(Near(texture->GetPixel32(5, 5), Color32::From(kColors[3 - i]), 2)) << i;
    }
    Snapshot("screen_gallery_en");
    EXPECT_EQ(BrokenLabel(slots[0]), "Unavailable");
    LocalizationManager::GetInstance().setLang(LocalizationManager::chinese);
    Frames(2);
    EXPECT_EQ(BrokenLabel(slots[0]), "无法显示");
    Snapshot("screen_gallery_zh");
}

// A file that is there but cannot be shown gets the same tile once its decode fails; until then
// the slot looks like any other still loading.
TEST_F(GalleryTest, AnUnreadableFileEndsOnTheBrokenTileNotOnTheLoadingOne) {
    const struct {
        const char* what;
        std::function<std::vector<uint8_t>(std::vector<uint8_t>)> spoil;
    } cases[] = {
        {"empty", [](std::vector<uint8_t>) { return std::vector<uint8_t>{}; }},
        {"not a picture", [](std::vector<uint8_t>) { return std::vector<uint8_t>(500, uint8_t('x')); }},
        {"cut short",
         [](std::vector<uint8_t> png) {
             png.resize(png.size() / 2);
             return png;
         }},
        {"header only",
         [](std::vector<uint8_t> png) {
             png.resize(8);
             return png;
         }},
    };
    std::vector<std::string> names;
    for (size_t i = 0; i < std::size(cases); ++i) {
        names.push_back(Save(kColors[i % 3], int(i)));
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(DataFolder::ReadFile(DataFolder::File(names.back()), bytes));
        ASSERT_TRUE(DataFolder::WriteFile(DataFolder::File(names.back()), cases[i].spoil(bytes)));
    }
    names.push_back(Save(kColors[0], 9));  // one good picture among them
    Keep(names);
    Open();
    auto* loader = R().Pokedex->GetComponent<PokedexLoader>();
    // Opening decodes nothing yet: every slot is the plain loading well.
    for (SceneObject* slot : Slots()) {
        EXPECT_FALSE(PictureOf(slot)->gameObject()->activeSelf());
        EXPECT_FALSE(Broken(slot));
    }
    Snapshot("screen_gallery_loading_en");  // its frame decodes the first few: both kinds show
    Seconds(0.3f);
    ASSERT_EQ(loader->Waiting(), 0);
    EXPECT_EQ(loader->Shown(), 1);
    EXPECT_EQ(loader->Failed(), int(std::size(cases)));
    std::vector<SceneObject*> slots = Slots();
    ASSERT_EQ(slots.size(), std::size(cases) + 1);
    EXPECT_TRUE(PictureOf(slots[0])->gameObject()->activeSelf());
    EXPECT_FALSE(Broken(slots[0]));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SceneObject* slot = slots[std::size(cases) - i];  // newest first
        EXPECT_TRUE(Broken(slot)) << cases[i].what;
        EXPECT_FALSE(PictureOf(slot)->gameObject()->activeSelf()) << cases[i].what;
    }
    Snapshot("screen_gallery_unreadable_en");
}

TEST_F(GalleryTest, PicturesArriveAFewAtATimeAndGoWhenTheGalleryCloses) {
    std::vector<std::string> names;
    for (int i = 0; i < 15; ++i) names.push_back(Save(kColors[i % 3], i));
    Keep(names);
    Open();
    auto* loader = R().Pokedex->GetComponent<PokedexLoader>();
    ASSERT_TRUE(loader);
    // Nothing decodes on the opening's frame; each frame takes a few, the rest wait their turn
    // behind placeholders. (Jobs run inline here, so the count per frame is exact.)
    ui->HidePokedex();
    ui->ShowPokedex();
    EXPECT_EQ(loader->Shown(), 0);
    EXPECT_EQ(loader->Waiting(), 15);
    Frame();
    EXPECT_EQ(loader->Shown(), PokedexLoader::kInFlight);
    EXPECT_FALSE(PictureOf(Slots().back())->gameObject()->activeSelf());
    EXPECT_FALSE(Broken(Slots().back())) << "still loading, not broken";
    Frames(4);
    ASSERT_EQ(loader->Shown(), 15);

    std::vector<std::weak_ptr<Texture>> textures;
    for (SceneObject* slot : Slots()) {
        ASSERT_TRUE(PictureOf(slot)->sprite);
        textures.push_back(PictureOf(slot)->sprite->texture());
    }
    Tap(R().Pokedex->transform()->Find("Card")->Find("ClosePokedex")->gameObject()->GetComponent<Button>());
    EXPECT_FALSE(R().Pokedex->activeSelf());
    EXPECT_TRUE(Slots().empty());
    for (auto& t : textures) EXPECT_TRUE(t.expired());
    EXPECT_EQ(loader->Waiting(), 0);
}

TEST_F(GalleryTest, WithoutPicturesTheGallerySaysHowToGetOne) {
    Open();
    Seconds(0.3f);
    EXPECT_TRUE(Slots().empty());
    EXPECT_TRUE(R().PokedexEmpty->activeSelf());
    Snapshot("screen_gallery_empty_en");
    LocalizationManager::GetInstance().setLang(LocalizationManager::chinese);
    Frames(2);
    Snapshot("screen_gallery_empty_zh");
    EXPECT_EQ(R().PokedexEmpty->GetComponent<Text>()->text,
              "还没有照片。完成一局游戏，你的领地就会留在这里。");
}

TEST_F(GalleryTest, LoadSpriteReadsOnlyPicturesOfOurs) {
    std::string name = Save(kColors[0], 0);
    auto sprite = ui->LoadSprite(name);
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->rect().width, 270.f);
    EXPECT_EQ(sprite->pivot().x, 0.5f);
    EXPECT_EQ(sprite->pivot().y, 0.5f);
    folder.Touch("outside/screen_1.png", "png");
    for (const char* path : {"/screenshots/../../outside/screen_1.png", "/outside/screen_1.png", "",
                             "/screenshots/screen_2026-01-01_00-00-59.png"})
        EXPECT_FALSE(ui->LoadSprite(path)) << path;
    // Not an image: no sprite, no crash.
    folder.Touch("data/screenshots/screen_broken.png", "not a png");
    EXPECT_FALSE(ui->LoadSprite("/screenshots/screen_broken.png"));
}

// Pictures damaged on disk (cut short, overwritten, a header promising a picture too big to
// hold, a file grown past any picture of ours) each get the broken tile; the good one shows.
TEST_F(GalleryTest, DamagedPicturesGetTheBrokenTileAndTheOthersShow) {
    std::vector<std::string> names;
    for (int i = 0; i < 5; ++i) names.push_back(Save(kColors[i % 3], i));
    auto file = [&](int i) { return DataFolder::File(names[size_t(i)]); };
    std::filesystem::resize_file(file(0), 200);  // cut short
    folder.Touch("data" + names[1], "\x89PNG\r\n\x1a\n garbage after the signature");
    std::vector<uint8_t> huge;
    ASSERT_TRUE(DataFolder::ReadFile(file(2), huge));
    huge[16] = huge[17] = huge[20] = huge[21] = 0x7f;  // 2 billion pixels a side
    ASSERT_TRUE(DataFolder::WriteFile(file(2), huge));
    std::filesystem::resize_file(file(3), (uintmax_t(1) << 27));  // 128 MB, sparse
    Keep(names);
    LogCapture log;
    Open();
    Seconds(0.2f);
    std::vector<SceneObject*> slots = Slots();
    ASSERT_EQ(slots.size(), 5u);
    // Newest first: the good picture is the first slot.
    EXPECT_TRUE(PictureOf(slots[0])->gameObject()->activeSelf());
    EXPECT_FALSE(Broken(slots[0]));
    for (int i = 1; i < 5; ++i) {
        EXPECT_FALSE(PictureOf(slots[size_t(i)])->gameObject()->activeSelf()) << i;
        EXPECT_TRUE(Broken(slots[size_t(i)])) << i;
    }
    EXPECT_GE(log.Count(LogLevel::Warning), 4);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    // Nothing damaged was thrown away: the files and the list stay as they were.
    EXPECT_EQ(ScreenshotAlbum::Load().ScreenshotPaths, names);
    EXPECT_EQ(std::filesystem::file_size(file(3)), uintmax_t(1) << 27);
}

}  // namespace
