// The application's sound level: named sounds of the sounds file played one after another, the
// queue's limits, the volume's halves and what a missing file or sound answers.
#include "ApplicationFixture.h"
#include "SoundsFileForTests.h"

#include "Main/Application/ApplicationLevels.h"
#include "Main/Preferences/CPreferenceMgr.h"
#include "Main/Preferences/LegacyPreferenceFileRecord.h"
#include "Main/Preferences/PreferencePanes.h"
#include "Platform/MacMemory.h"
#include "Platform/Sound.h"
#include "Platform/UI/Responder.h"

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

using ApplicationTest::ApplicationFixture;

// The sounds file beside the program: each sound is told apart by its length in the played list.
void WriteSoundsFile(const std::filesystem::path& folder)
{
    SoundsForTests::WriteSoundsFile(folder, {{"Welcome to Readweaver", 1100}, {"WhoAmI", 200}, {"A", 301}, {"C", 302},
                                             {"G", 303}, {"T", 304}});
}

class JukeBox : public ApplicationFixture<CGelApp> {
protected:
    void SetUp() override
    {
        StartApplication("rw-jukebox", "");
        WriteSoundsFile(folder);
        app->SetSoundsFile(OpenSoundsFileIn(folder.string()));
        ASSERT_TRUE(app->SoundsAvailable());
        Platform::ForgetPlayedSounds();
    }
    void TearDown() override
    {
        app->StopAllSounds();
        StopApplication();
    }

    // Lets the event hooks run until nothing plays or waits.
    void PlayOut()
    {
        for (int i = 0; i < 500 && (!app->CurrentSoundName().empty() || app->WaitingSoundCount() > 0); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            app->AdvanceSounds();
        }
    }
    static std::vector<std::size_t> PlayedFrames()
    {
        std::vector<std::size_t> frames;
        for (const Platform::PlayedSound& played : Platform::PlayedSounds())
            frames.push_back(played.frames);
        return frames;
    }
};

TEST_F(JukeBox, SoundsAskedForWhileOnePlaysPlayInOrderEachOnce)
{
    ASSERT_EQ(app->PlaySound("Welcome to Readweaver"), 0);
    EXPECT_EQ(app->CurrentSoundName(), "Welcome to Readweaver");
    EXPECT_EQ(app->PlaySound("G"), 0);
    EXPECT_EQ(app->PlaySound("A"), 0);
    EXPECT_EQ(app->PlaySound("T"), 0);
    EXPECT_EQ(app->WaitingSoundCount(), 3u);
    PlayOut();
    EXPECT_EQ(PlayedFrames(), (std::vector<std::size_t>{1100, 303, 301, 304}));
    EXPECT_TRUE(app->CurrentSoundName().empty());
}

TEST_F(JukeBox, WhatIsRefused)
{
    EXPECT_EQ(app->PlaySound(""), 0) << "nothing to play";
    EXPECT_EQ(app->PlaySound("Nonesuch"), -192);
    ASSERT_EQ(app->PlaySound("Welcome to Readweaver"), 0);
    EXPECT_EQ(app->PlaySound("Nonesuch"), -192) << "an unknown name never waits";
    for (std::size_t i = 0; i < CJukeBoxApp::kMostWaitingSounds; ++i)
        ASSERT_EQ(app->PlaySound("C"), 0) << i;
    EXPECT_EQ(app->PlaySound("C"), -2) << "the fifty-first waiting name";
    EXPECT_EQ(app->WaitingSoundCount(), CJukeBoxApp::kMostWaitingSounds);
    // Suspending cuts the sound off and forgets the waiting names.
    app->Suspend();
    EXPECT_TRUE(app->CurrentSoundName().empty());
    EXPECT_EQ(app->WaitingSoundCount(), 0u);
    app->Resume();

    app->SetSoundsFile(-1);
    EXPECT_FALSE(app->SoundsAvailable());
    EXPECT_EQ(app->PlaySound("A"), -192) << "no sounds file";
    EXPECT_EQ(app->PlaySoundNow(0, "A", 0), -192);
    EXPECT_EQ(OpenSoundsFileIn((folder / "nowhere").string()), -1);
}

TEST_F(JukeBox, VolumeHalvesAndThePlayedLevel)
{
    const SInt32 before = CJukeBoxApp::GetSoundVolume();
    struct Case {
        const char* name;
        SInt32 given, stored;
    };
    const Case cases[] = {
        {"9 and 2", SInt32((9 << 16) | 2), SInt32((7 << 16) | 2)},
        {"negative high half", SInt32(0xFFF60005), 5},
        {"both full", 0x00070007, 0x00070007},
    };
    for (const Case& c : cases) {
        CJukeBoxApp::SetSoundVolume(c.given);
        EXPECT_EQ(CJukeBoxApp::GetSoundVolume(), c.stored) << c.name;
    }
    EXPECT_EQ(CJukeBoxApp::ChannelVolumeOf(0x00070007), 0x01000100);
    EXPECT_EQ(CJukeBoxApp::ChannelVolumeOf(0x00030003), 0x006E006E);
    // Played now, to the end, at the application's volume; by name or by id.
    CJukeBoxApp::SetSoundVolume(0x00030003);
    EXPECT_EQ(app->PlaySoundNow(0, "WhoAmI", 0), 0);
    EXPECT_EQ(app->PlaySoundNow(0, "", 130), 0);
    EXPECT_EQ(app->PlaySoundNow(0, "", 999), -192);
    const std::vector<Platform::PlayedSound> played = Platform::PlayedSounds();
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0].frames, 200u);
    EXPECT_EQ(played[0].volume, 0x006E006E);
    EXPECT_EQ(played[1].frames, 301u);
    CJukeBoxApp::SetSoundVolume(before);
}

// The sound commands: the test sound (2077) at the volume set, or after alert 1160's consent at a
// middle volume that is then taken back; a chosen file (2074) that is no resource file leaves the
// sounds file as it was, another sounds file replaces it.
TEST_F(JukeBox, TheSoundCommandsChooseAFileAndPlayTheTestSound)
{
    const SInt32 before = CJukeBoxApp::GetSoundVolume();
    CJukeBoxApp::SetSoundVolume(0x00050005);
    app->HandleCommand(2077);
    ASSERT_EQ(Platform::PlayedSounds().size(), 1u);
    EXPECT_EQ(Platform::PlayedSounds()[0].frames, 200u) << "WhoAmI";
    EXPECT_EQ(Platform::PlayedSounds()[0].volume, CJukeBoxApp::ChannelVolumeOf(0x00050005));

    CJukeBoxApp::SetSoundVolume(0);
    Platform::ForgetPlayedSounds();
    Platform::SetResponderScript("alert 1160 -> item 2\nalert 1160 -> item 1\n");
    app->HandleCommand(2077);
    EXPECT_TRUE(Platform::PlayedSounds().empty()) << "declined";
    app->HandleCommand(2077);
    ASSERT_EQ(Platform::PlayedSounds().size(), 1u);
    EXPECT_EQ(Platform::PlayedSounds()[0].volume, CJukeBoxApp::ChannelVolumeOf(0x00030003));
    EXPECT_EQ(CJukeBoxApp::GetSoundVolume(), 0) << "off again";

    const short file = app->GetSoundsFile();
    namespace fs = std::filesystem;
    const fs::path notSounds = folder / "not-sounds";
    std::ofstream(notSounds) << "plain text";
    Platform::SetResponderScript("open dialog -> " + notSounds.string() + "\nalways alert * -> item 1\n");
    app->HandleCommand(2074);
    EXPECT_EQ(app->GetSoundsFile(), file);
    bool told = false;
    for (const std::string& asked : Platform::ResponderLog())
        told = told || asked.find("Could not open sound file.") != std::string::npos;
    EXPECT_TRUE(told);

    // Another sounds file chosen replaces the first; cancelling the dialog keeps it.
    const fs::path second = folder / "second-sounds";
    FSSpec secondSpec{};
    FSSpecFromPOSIXPath(second.string(), &secondSpec);
    FSpCreateResFile(&secondSpec, 0, FOUR_CHAR_CODE("rsrc"), smSystemScript);
    Platform::SetResponderScript("open dialog -> " + second.string() + "\nopen dialog -> cancel\n");
    app->HandleCommand(2074);
    EXPECT_TRUE(app->SoundsAvailable());
    EXPECT_NE(app->GetSoundsFile(), file);
    const short chosen = app->GetSoundsFile();
    app->HandleCommand(2074);
    EXPECT_EQ(app->GetSoundsFile(), chosen);
    CJukeBoxApp::SetSoundVolume(before);
}

// The start-up plays the welcome only when the user asked for it on the Sounds page; the factory
// setting is silence.
struct WelcomeRow {
    const char* name;
    std::int16_t playWelcomeSound;
    std::vector<std::size_t> played;
};

class WelcomeAtStartUp : public ApplicationFixture<CGelApp>, public testing::WithParamInterface<WelcomeRow> {
protected:
    void SetUp() override
    {
        Platform::ResetPlatformForTests();
        Platform::UseVirtualClock(0);
        ASSERT_NE(Platform::OpenApplicationResources(std::string(RW_BINARY_DIR) + "/Resources/Readweaver.rwres"), 0);
        Platform::SetScreenCanvas(&screen);
        folder = std::filesystem::temp_directory_path() / ("rw-welcome-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "preferences");
        WriteSoundsFile(folder);
        // The user's preference file as the start-up finds it.
        CreatePreferenceManager((folder / "preferences").string());
        ASSERT_NE(ThePreferenceManager(), nullptr);
        ThePreferenceManager()->Record().SetInt16(LegacyOffset::playWelcomeSound, GetParam().playWelcomeSound);
        Platform::ForgetPlayedSounds();
        app = new CGelApp;
        app->InitGelApp(folder.string());
        ASSERT_TRUE(app->SoundsAvailable());
    }
    void TearDown() override
    {
        if (app)
            app->StopAllSounds();
        StopApplication();
        ReleasePreferenceManager();
        // The start-up tied the preference pages to this application object, which is gone now.
        PreferenceHooks() = PreferenceApplicationHooks{};
    }
};

TEST_P(WelcomeAtStartUp, TheWelcomeFollowsThePreference)
{
    EXPECT_EQ(app->CurrentSoundName(), GetParam().played.empty() ? "" : "Welcome to Readweaver");
    for (int i = 0; i < 500 && (!app->CurrentSoundName().empty() || app->WaitingSoundCount() > 0); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        app->AdvanceSounds();
    }
    std::vector<std::size_t> frames;
    for (const Platform::PlayedSound& played : Platform::PlayedSounds())
        frames.push_back(played.frames);
    EXPECT_EQ(frames, GetParam().played);
}

INSTANTIATE_TEST_SUITE_P(Rows, WelcomeAtStartUp,
                         testing::Values(WelcomeRow{"Off", 0, {}}, WelcomeRow{"On", 1, {1100}}),
                         [](const testing::TestParamInfo<WelcomeRow>& info) { return std::string(info.param.name); });

} // namespace
