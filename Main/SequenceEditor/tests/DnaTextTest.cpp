// The DNA field of the find, motif and vector dialogs, typed into through the event queue: only
// base letters of the set go in, in upper case; a paste keeps to the field's limit with alert
// 30700; reversing and complementing, appending codes and the gap letter of the vector entry.
#include "Main/SequenceEditor/CDnaText.h"

#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/ContigModel/tests/ContigTestSupport.h"
#include "Main/Framework/CClipboard.h"
#include "Main/Framework/CDocument.h"
#include "Main/Framework/CWindow.h"
#include "Main/Framework/tests/WindowRoot.h"
#include "Platform/Events.h"
#include "Platform/MacMemory.h"
#include "Platform/UI/Scrap.h"
#include "Platform/UI/Responder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The dialog behind the field: keys the field passes on arrive here.
class FieldDocument : public CDocument {
public:
    // The field is given this document along with the window, which lets the keys it declines end
    // up in HandleKeyDown below.
    FieldDocument()
    {
        Rect bounds{80, 80, 200, 480};
        window_ = new CWindow(&bounds, true, documentProc, false, true, this);
        field = new CDnaText;
        field->InitDnaText(window_, this, 300, 16, 10, 10, kSizeFixed, kSizeFixed);
    }
    // Keys are recorded and not handed to the base class, so they stop here and a test can read
    // exactly what the field let through.
    void HandleKeyDown(char character, std::uint8_t keyCode, EventRecord* event) override
    {
        (void)keyCode, (void)event;
        passed.push_back(character);
    }
    CDnaText* field = nullptr;
    std::string passed;
};

class DnaField : public testing::Test, protected RunningApplication {
protected:
    void SetUp() override
    {
        // The application must run before the clipboard and window are made, and the field must be
        // the target before a key is posted, or the keys would go elsewhere. TearDown works
        // backwards: documents close, then the clipboard goes, then the application stops.
        ASSERT_TRUE(startApplication());
        clipboard = new CClipboard(app, false);
        document = new FieldDocument;
        document->GetWindow()->Select();
        ASSERT_TRUE(document->field->BecomeTarget(true));
    }
    void TearDown() override
    {
        // The qualified name bypasses virtual dispatch, so CDirectorOwner's version runs even
        // where the application's class overrides it.
        static_cast<CDirectorOwner*>(app)->CDirectorOwner::RequestClose(true);
        delete clipboard;
        stopApplication();
    }
    // Each key is posted and given ten turns of the event loop before the next, which leaves room
    // for other pending events to be handled ahead of it.
    void Type(const std::string& keys)
    {
        for (char character : keys) {
            EventRecord key{};
            key.what = keyDown;
            // The cast stops sign extension: where char is signed, byte 165 is -91 and would fill
            // the upper bytes of the message, which also hold the key code.
            key.message = static_cast<unsigned char>(character);
            ASSERT_EQ(Platform::PostEventRecord(key), noErr);
            for (int step = 0; step < 10; ++step)
                app->ProcessOneEvent();
        }
    }
    std::string Text() { return document->field->GetTextAsString(); }
    // Turns codes back into letters so that the field's codes can be compared directly with its
    // text.
    std::string Letters(const std::vector<std::uint8_t>& codes)
    {
        std::string letters;
        for (std::uint8_t code : codes)
            letters.push_back(char(CAmbiguityMgr::Instance()->GetLetterForCode(code, true)));
        return letters;
    }
    CClipboard* clipboard = nullptr;
    FieldDocument* document = nullptr;
};

TEST_F(DnaField, OnlyBaseLettersGoInInUpperCaseAndTheRestReachesTheDialog)
{
    // Of the ten keys, seven type a base and three (x, 7 and the full stop) do not; both groups
    // keep their typing order.
    Type("acgtxn7.ry");
    EXPECT_EQ(Text(), "ACGTNRY");
    EXPECT_EQ(document->passed, "x7.") << "what types no base goes to the dialog";
    EXPECT_EQ(Letters(document->field->GetCodeBlock()), "ACGTNRY") << "the codes follow the text";
    Type("\b");
    EXPECT_EQ(Text(), "ACGTNR");

    // At the limit a base letter goes to the dialog too.
    document->field->SetConstraints(false, 6);
    // Clears the three keys collected above, so that only the one refused at the limit is counted.
    document->passed.clear();
    Type("a");
    EXPECT_EQ(Text(), "ACGTNR");
    // The refused key arrives as typed, in lower case; only letters that enter the field are
    // raised.
    EXPECT_EQ(document->passed, "a");
}

TEST_F(DnaField, APasteKeepsToTheLimitWithTheAlert)
{
    // Five letters typed under a limit of eight leave room for three of the ten pasted.
    document->field->SetConstraints(false, 8);
    Type("acgta");
    ASSERT_EQ(Text(), "ACGTA");
    const std::string ten = "TTTTGGGGCC";
    // The handle is exactly as long as the text, with no closing zero, because a scrap's length is
    // its handle's size.
    Handle text = NewHandle(Size(ten.size()));
    std::copy(ten.begin(), ten.end(), reinterpret_cast<char*>(*text));
    clipboard->PutScrapData(kScrapFlavorTypeText, text);
    DisposeHandle(text);
    Platform::SetResponderScript("alert 30700 -> item 1");
    document->field->HandleCommand(cmdPaste);
    EXPECT_EQ(Text(), "ACGTATTT") << "the first three of ten";
    bool told = false;
    // Both the alert's number and the limit must be in the same log entry, so two unrelated
    // entries cannot satisfy the check together.
    for (const std::string& entry : Platform::ResponderLog())
        told = told || (entry.find("alert 30700") != std::string::npos && entry.find("at most 8 characters") != std::string::npos);
    EXPECT_TRUE(told);
    // The codes are cut at the same place as the text.
    EXPECT_EQ(Letters(document->field->GetCodeBlock()), "ACGTATTT");
}

TEST_F(DnaField, ReverseThenComplementGivesTheReverseComplement)
{
    // The two ambiguity letters at the end show that complementing covers more than the four
    // bases; being different, they also reveal a wrong order.
    Type("aacgtrm");
    document->field->ReverseText();
    EXPECT_EQ(Text(), "MRTGCAA");
    document->field->ComplementText();
    EXPECT_EQ(Text(), "KYACGTT") << "R pairs with Y, M with K";
    // The buffer is larger than the text, so the returned count, 7, is what tells how many codes
    // are valid; the rest is cut off before the letters are compared.
    std::vector<std::uint8_t> codes(20, 0xFF);
    ASSERT_EQ(document->field->GetCodes(codes.data(), 20), 7);
    codes.resize(7);
    EXPECT_EQ(Letters(codes), "KYACGTT");
    // Seven codes are available but three are asked for, and the smaller number wins.
    EXPECT_EQ(document->field->GetCodes(codes.data(), 3), 3) << "no more than asked for";
}

TEST_F(DnaField, AppendingStopsAtTheLimitAndTheCodesFollow)
{
    document->field->SetConstraints(false, 6);
    const std::vector<std::uint8_t> bases = ContigTest::Encode("ACGTACGT");
    document->field->AppendCodes(bases.data(), 4, true);
    EXPECT_EQ(Text(), "ACGT");
    // Four letters are in and the limit is six, so only the first two of these eight codes, A and
    // C, are added.
    document->field->AppendCodes(bases.data(), 8, true);
    EXPECT_EQ(Text(), "ACGTAC");
    document->field->AppendCodes(bases.data(), 8, true);
    EXPECT_EQ(Text(), "ACGTAC") << "a full field takes nothing";
    EXPECT_EQ(Letters(document->field->GetCodeBlock()), "ACGTAC");
    // SetBases replaces the text where AppendCodes extends it: the first six of the eight codes
    // are shown even though the field was full.
    document->field->SetBases(bases.data(), 8);
    EXPECT_EQ(Text(), "ACGTAC") << "shown up to the limit";
}

TEST_F(DnaField, TheVectorEntryTypesAndShowsTheBulletAsCodeZero)
{
    constexpr std::uint8_t kBullet = 165;
    document->field->SetTypingOptions(true, kBullet, kBullet, 0);
    Type(std::string("ac") + char(kBullet) + "g");
    EXPECT_EQ(Text(), std::string("AC") + char(kBullet) + "G");
    // Filled with 0xFF so that the zero found at index 2, the bullet's place, must have been
    // written by GetCodes.
    std::vector<std::uint8_t> codes(4, 0xFF);
    ASSERT_EQ(document->field->GetCodes(codes.data(), 4), 4);
    EXPECT_EQ(codes[2], 0);
    // The opposite direction: a zero among the codes has to appear as the bullet and not be
    // dropped or end the text early.
    const std::vector<std::uint8_t> withGap = {ContigTest::Encode("T")[0], 0, ContigTest::Encode("A")[0]};
    document->field->SetBases(withGap.data(), 3);
    EXPECT_EQ(Text(), std::string("T") + char(kBullet) + "A");
}

} // namespace
