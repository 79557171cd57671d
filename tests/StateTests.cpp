#include <gtest/gtest.h>

#include "ChildProcessRun.h"
#include "PluginProcessor.h"
#include "WrappedStates.h"

#include <string>
#include <vector>

namespace
{
juce::MemoryBlock saveState (TavrelinAudioProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    return block;
}

std::unique_ptr<juce::XmlElement> savedElement (TavrelinAudioProcessor& p)
{
    const auto block = saveState (p);
    return juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
}

void restore (TavrelinAudioProcessor& p, const juce::XmlElement& state)
{
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (state, block);
    p.setStateInformation (block.getData(), (int) block.getSize());
}

/** The state of a fresh processor with some attributes replaced or removed. */
std::unique_ptr<juce::XmlElement> editedDefaultState (std::initializer_list<std::pair<const char*, const char*>> attributes)
{
    TavrelinAudioProcessor fresh;
    auto state = savedElement (fresh);
    for (const auto& [name, value] : attributes)
    {
        if (value == nullptr)
            state->removeAttribute (name);
        else
            state->setAttribute (name, value);
    }
    return state;
}

/** Records every parameter change the host would be told of, in order. */
struct HostNotifications final : juce::AudioProcessorListener
{
    explicit HostNotifications (juce::AudioProcessor& p) : processor (p) { processor.addListener (this); }
    ~HostNotifications() override { processor.removeListener (this); }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override { indices.push_back (index); }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    juce::AudioProcessor& processor;
    std::vector<int> indices;
};

float plainValue (TavrelinAudioProcessor& p, int id)
{
    auto& param = *dynamic_cast<juce::RangedAudioParameter*> (p.getParameters()[id - 1]);
    return param.convertFrom0to1 (param.getValue());
}
} // namespace

TEST (SavedState, BlockLayoutAndAttributes)
{
    TavrelinAudioProcessor p;
    const auto block = saveState (p);
    const auto* bytes = static_cast<const juce::uint8*> (block.getData());

    ASSERT_GT (block.getSize(), 9u);
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes), 0x21324356u);
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes + 4), (juce::uint32) block.getSize() - 9);
    EXPECT_EQ (bytes[block.getSize() - 1], 0);

    const juce::String text (juce::CharPointer_UTF8 (reinterpret_cast<const char*> (bytes + 8)));
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <tavrelinParameters "));
    EXPECT_FALSE (text.containsChar ('\n'));

    const auto state = savedElement (p);
    ASSERT_NE (state, nullptr);
    EXPECT_EQ (state->getTagName(), "tavrelinParameters");
    EXPECT_EQ (state->getNumChildElements(), 0);
    ASSERT_EQ (state->getNumAttributes(), 144);

    for (int index = 0; index < 142; ++index)
        EXPECT_EQ (state->getAttributeName (index), juce::String (index + 1));
    EXPECT_EQ (state->getAttributeName (142), "currentLeftSideComponent");
    EXPECT_EQ (state->getAttributeName (143), "currentRightSideComponent");
}

TEST (SavedState, EncodingByKind)
{
    TavrelinAudioProcessor p;
    *p.oscillator1Parameters.octave = -2;
    *p.oscillator1Parameters.waveform = 3;
    *p.filterParameters.cutoff = 440.5f;
    p.setCurrentSideComponent (0, 2);
    p.setCurrentSideComponent (1, 1);

    const auto state = savedElement (p);
    EXPECT_EQ (state->getStringAttribute ("8"), "1");                       // bool on
    EXPECT_EQ (state->getStringAttribute ("16"), "0");                      // bool off
    EXPECT_EQ (state->getStringAttribute ("12"), "3");                      // choice index
    EXPECT_EQ (state->getStringAttribute ("9"), "-2.0");                    // whole number as a double
    EXPECT_NEAR (state->getDoubleAttribute ("34"), 440.5, 1.0e-3);          // float as a double
    EXPECT_EQ (state->getStringAttribute ("currentLeftSideComponent"), "2");
    EXPECT_EQ (state->getStringAttribute ("currentRightSideComponent"), "1");
}

TEST (SavedState, RoundTripRestoresEveryParameterAndBothPages)
{
    TavrelinAudioProcessor source;
    juce::Random random (42);

    for (auto* param : source.getParameters())
        param->setValueNotifyingHost (random.nextFloat());
    source.setCurrentSideComponent (0, 2);
    source.setCurrentSideComponent (1, 1);

    TavrelinAudioProcessor target;
    const auto block = saveState (source);
    target.setStateInformation (block.getData(), (int) block.getSize());

    for (int id = 1; id <= 142; ++id)
    {
        auto& param = *dynamic_cast<juce::RangedAudioParameter*> (source.getParameters()[id - 1]);
        const auto tolerance = std::max (1.0e-4f, 1.0e-5f * (param.getNormalisableRange().end - param.getNormalisableRange().start));
        EXPECT_NEAR (plainValue (target, id), plainValue (source, id), tolerance) << "parameter " << id;
    }

    EXPECT_EQ (target.getCurrentSideComponent (0), 2);
    EXPECT_EQ (target.getCurrentSideComponent (1), 1);
}

TEST (SavedState, MissingAttributesFallBack)
{
    TavrelinAudioProcessor p;
    *p.envelope2Parameters.lfoLevel = 50.0f;
    *p.velocityParameters.lfoLevel = 40.0f;
    p.setCurrentSideComponent (1, 2);

    // Old states lack the controller switches: the controllers were then always active.
    restore (p, *editedDefaultState ({ { "118", nullptr }, { "130", nullptr }, { "68", nullptr },
                                       { "103", nullptr }, { "currentRightSideComponent", nullptr } }));

    EXPECT_TRUE (p.controller1Parameters.power->get());
    EXPECT_TRUE (p.controller2Parameters.power->get());
    EXPECT_FLOAT_EQ (p.envelope2Parameters.lfoLevel->get(), 0.0f);
    EXPECT_FLOAT_EQ (p.velocityParameters.lfoLevel->get(), 0.0f);
    EXPECT_EQ (p.getCurrentSideComponent (1), 0);
}

TEST (SavedState, ValuesAreConvertedAndLimitedByKind)
{
    struct Case { const char* id; const char* text; int parameterId; float expected; };
    const Case cases[] {
        { "9", "1.7", 9, 1.0f },          // whole numbers truncate towards zero
        { "9", "-1.7", 9, -1.0f },
        { "16", "2", 16, 1.0f },          // any non-zero switch value is on
        { "12", "9", 12, 3.0f },          // a choice past the end is the last entry
        { "10", "abc", 10, 0.0f },        // text without digits reads as 0
        { "34", "50000", 34, 20000.0f },
        // Damaged numbers read as missing, and nothing far out of range reaches a whole number.
        { "34", "nan", 34, 20000.0f },
        { "72", "inf", 72, 51.73f },
        { "44", "-inf", 44, 0.0f },
        { "9", "1e300", 9, 2.0f },
        { "117", "-1e300", 117, 0.0f },
        { "129", "nan", 129, 0.0f },
        { "10", "1e300", 10, 12.0f },
    };

    for (const auto& c : cases)
    {
        TavrelinAudioProcessor p;
        restore (p, *editedDefaultState ({ { c.id, c.text } }));
        const auto value = plainValue (p, c.parameterId);
        EXPECT_TRUE (std::isfinite (value));
        EXPECT_NEAR (value, c.expected, 1.0e-3f) << "attribute " << c.id << "=\"" << c.text << "\"";
    }
}

TEST (SavedState, PageIndicesOutsideTheSwitchersReadAsTheFirstPage)
{
    for (const auto* text : { "7", "-1", "3", "2147483647", "abc" })
    {
        TavrelinAudioProcessor p;
        p.setCurrentSideComponent (0, 1);
        restore (p, *editedDefaultState ({ { "currentLeftSideComponent", text }, { "currentRightSideComponent", text } }));
        EXPECT_EQ (p.getCurrentSideComponent (0), 0) << text;
        EXPECT_EQ (p.getCurrentSideComponent (1), 0) << text;
    }

    TavrelinAudioProcessor p;
    restore (p, *editedDefaultState ({ { "currentLeftSideComponent", "2" } }));
    EXPECT_EQ (p.getCurrentSideComponent (0), 2);
}

TEST (SavedState, AnyTagIsReadButUnreadableDataChangesNothing)
{
    TavrelinAudioProcessor p;
    auto state = editedDefaultState ({ { "35", "0.75" } });
    state->setTagName ("somethingElse");
    restore (p, *state);
    EXPECT_FLOAT_EQ (p.filterParameters.resonance->get(), 0.75f);

    p.setCurrentSideComponent (0, 2);
    auto block = saveState (p);
    static_cast<char*> (block.getData())[0] ^= 0x55;

    const char eightBytes[8] { 0x56, 0x43, 0x32, 0x21, 0, 0, 0, 0 };
    const juce::String notXml ("VC2!garbage");

    HostNotifications notifications (p);
    p.setStateInformation (block.getData(), (int) block.getSize());
    p.setStateInformation (eightBytes, 8);
    p.setStateInformation (notXml.toRawUTF8(), (int) notXml.getNumBytesAsUTF8());
    p.setStateInformation (nullptr, 0);

    EXPECT_TRUE (notifications.indices.empty());
    EXPECT_FLOAT_EQ (p.filterParameters.resonance->get(), 0.75f);
    EXPECT_EQ (p.getCurrentSideComponent (0), 2);
}

/** The texts of a state of its own, every parameter and both pages off their defaults, so that
    a state read even in part would show. */
struct OwnStateTexts
{
    OwnStateTexts()
    {
        for (auto* param : source.getParameters())
            param->setValueNotifyingHost (param->getDefaultValue() < 0.5f ? 1.0f : 0.0f);

        source.setCurrentSideComponent (0, 2);
        source.setCurrentSideComponent (1, 1);
    }

    /** The element as the framework writes it on one line, without the declaration. */
    std::string element() { return savedElement (source)->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()).toStdString(); }

    /** The element's start tag without its closing "/>". */
    std::string startTag()
    {
        const auto text = element();
        return text.substr (0, text.size() - 2);
    }

    TavrelinAudioProcessor source;
    const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
};

TEST (SavedState, ACraftedStateIsRefusedUnparsedWithoutACrashOrAHang)
{
    OwnStateTexts own;
    const auto header = own.declaration + " ";
    const auto start = own.startTag();
    ASSERT_EQ (own.element(), start + "/>");

    const auto nested = [&] (int depth) { return header + start + ">" + repeated ("<a>", depth) + repeated ("</a>", depth) + "</tavrelinParameters>"; };

    std::string manyNames = "<t";

    for (int i = 0; i < 200000; ++i)
        manyNames += " a" + std::to_string (i) + "=\"\"";

    struct Case
    {
        const char* name;
        std::string text;
        int length = -1;    // the header's length, when it is not the text's own
    };

    const Case cases[] {
        { "one element inside", nested (1) },
        // A parser that descends once per element overflows the stack long before this.
        { "100000 elements, each inside the one before", nested (100000) },
        // A document type may declare entities that expand into elements, or into themselves.
        { "a document type", header + "<!DOCTYPE tavrelinParameters []> " + own.element() },
        { "an entity that refers to itself", "<!DOCTYPE t [<!ENTITY a \"&a;\">]><t b=\"&a;\"/>" },
        // UTF-8 broken so that the parser, which skips a character's bytes by its first one,
        // would land on a byte that it reads as '<'.
        { "text that is not UTF-8", header + start + " x=\"\xC2\xE2\xBC\"/>" },
        // A sequence that decodes to 0 ends a count of the text early; the parser reads on.
        { "elements behind a sequence that decodes to 0", header + start + ">&x\xC0\x80;" + repeated ("\xC2\xE2\xBC" "a>", 100000) },
        { "elements behind a lone continuation byte", header + start + ">&x\x80;" + repeated ("\xC2\xE2\xBC" "a>", 100000) },
        // The parser skips an instruction as white space, then rolls its text back onto it.
        { "an instruction followed by text", "<t><?x?>y</t>" },
        { "an instruction followed by text in the state's own element", header + start + "><?x?>y</tavrelinParameters>" },
        // Entities that take the parser out of an attribute value, into content the value hid.
        { "a character reference that takes the closing quote", "<t a=\"&#x\" b=\"><?x?>y</t>\"/>" },
        { "an entity whose ';' stands in a later comment", "<t a=\"&\"/><!-- ;\"><?x?>y</t> -->" },
        { "a character reference that carries an element in", "<t a=\"&#x\" b=\"><t/></t>\"/>" },
        { "a text that ends inside a character reference", "<t a=\"&#x" },
        { "an element after the element", own.element() + "<t/>" },
        { "text after the element", own.element() + "x" },
        { "an instruction other than the declaration", "<?x?>" + own.element() },
        { "a zero byte in the text", start + std::string (1, '\0') + "/>" },
        // Every new attribute name costs the parser more than the one before.
        { "200000 distinct attribute names", manyNames + "/>" },
        { "the state padded past the longest admitted", header + own.element() + std::string (70000, ' ') },
        { "the state cut short by the header's length", header + own.element(), (int) (header + own.element()).size() - 2 },
    };

    for (const auto& c : cases)
    {
        const auto block = wrappedText (c.text, c.length);

        TavrelinAudioProcessor p;
        const auto before = saveState (p);

        const auto outcome = runInChildProcess ([&]
        {
            HostNotifications notifications (p);
            p.setStateInformation (block.getData(), (int) block.getSize());
            return notifications.indices.empty() && saveState (p) == before;
        });

        EXPECT_TRUE (outcome.returnedTrue()) << c.name << ": restoring " << outcome.describe()
                                              << " (true: nothing changed and the host was told nothing)";
    }
}

/** Every form in which this plug-in has written its state, or the framework could have, still
    restores every value. */
TEST (SavedState, EveryFormTheStateWasWrittenInRestoresIt)
{
    OwnStateTexts own;
    const auto start = own.startTag();
    const auto expected = saveState (own.source);

    // The attributes one by one, to write them in other orders and spacings.
    const auto state = savedElement (own.source);
    std::vector<std::pair<std::string, std::string>> attributes;

    for (int i = 0; i < state->getNumAttributes(); ++i)
        attributes.emplace_back (state->getAttributeName (i).toStdString(), state->getAttributeValue (i).toStdString());

    std::string reversed = "<tavrelinParameters";

    for (auto attribute = attributes.rbegin(); attribute != attributes.rend(); ++attribute)
        reversed += "\r\n\t" + attribute->first + " = '" + attribute->second + "'";

    const std::pair<const char*, std::string> forms[] {
        { "as this version writes it", own.declaration + " " + own.element() },
        { "without the declaration", own.element() },
        { "the framework's form on several lines", state->toString().toStdString() },
        { "attributes in reverse order on lines of their own, in single quotes", own.declaration + "\n" + reversed + " />\n" },
        { "with an end tag", start + "></tavrelinParameters>" },
        { "with an end tag and white space", "  " + own.declaration + "\n" + start + " >\n  </tavrelinParameters >\r\n" },
    };

    for (const auto& [name, text] : forms)
    {
        const auto block = wrappedText (text);
        TavrelinAudioProcessor p;
        p.setStateInformation (block.getData(), (int) block.getSize());
        EXPECT_TRUE (saveState (p) == expected) << name;
    }
}

TEST (SavedState, OnlyChangedParametersNotifyTheHostInGroupOrder)
{
    TavrelinAudioProcessor p;
    const auto unchanged = saveState (p);

    {
        HostNotifications notifications (p);
        p.setStateInformation (unchanged.getData(), (int) unchanged.getSize());
        EXPECT_TRUE (notifications.indices.empty());
    }

    // Controller 2 restores its switch before its controller number.
    HostNotifications notifications (p);
    restore (p, *editedDefaultState ({ { "129", "64" }, { "130", "1" }, { "117", "5" }, { "118", "1" } }));
    EXPECT_EQ (notifications.indices, (std::vector<int> { 116, 117, 129, 128 }));
}
