// Restoring, making and saving a session's channels.
#include "DeroraraduvGUI/Searches/ChannelFactory.h"

#include "DeroraraduvGUI/Searches/SearchChannels.h"

#include <QFileInfo>
#include <QSettings>
#include <QVariantList>

#include <boost/filesystem/operations.hpp>

// Converts between a session's live channels and the entries of its settings file, and makes new
// channels. Loading reads the entries through storedChannels, and each factory restores the kinds
// it knows or falls back to defaults when none came back. Saving goes the other way, from
// parameters to a kind number and archive text. The two halves share settingsProblem:
// storedChannels sets it when the file can't be read, and saveChannels then refuses to write.
// Channel ids come from nextChannelId, and channels of one kind share a task model that
// taskRunModels also gives to the collection.
QDataStream& operator<<(QDataStream& stream, const SerializedChannelParameters& value)
{
    return stream << value.kind << value.archiveText;
}

// Reads the fields in the order the operator above writes them; changing one side alone would make
// stored channels unreadable.
QDataStream& operator>>(QDataStream& stream, SerializedChannelParameters& value)
{
    return stream >> value.kind >> value.archiveText;
}

namespace {

void registerSerializedChannel()
{
    // Both names stand for the same type, so a variant stored under either one can be read back.
    // QSettings needs the stream operators registered to store a custom type at all.
    qRegisterMetaType<SerializedChannelParameters>("SerializedChannelParameters");
    qRegisterMetaType<SerializedChannelParameters>("SerializedChannel");
    qRegisterMetaTypeStreamOperators<SerializedChannelParameters>("SerializedChannelParameters");
    qRegisterMetaTypeStreamOperators<SerializedChannelParameters>("SerializedChannel");
}

// These numbers are stored in the settings file and matched again in the loadChannels methods, so
// an existing one must keep its meaning. Null parameters fail each cast and give -1.
int kindOf(const ServiceParameters* parameters)
{
    if (dynamic_cast<const BlastServiceParameters*>(parameters))
        return 0;
    if (dynamic_cast<const LocalBlastServiceParameters*>(parameters))
        return 1;
    if (dynamic_cast<const PrimerBlastServiceParameters*>(parameters))
        return 2;
    if (dynamic_cast<const MuscleServiceParameters*>(parameters))
        return 3;
    return -1;
}

std::wstring wideOf(const QString& text) { return text.toStdWString(); }

} // namespace

ChannelFactory::ChannelFactory(SharedSessionLocations locations) : locations(std::move(locations))
{
    // Done in the base constructor so that the type is registered before a derived factory's
    // loadChannels or saveChannels touches QSettings.
    registerSerializedChannel();
}

std::string ChannelFactory::settingsFilePath() const { return joinPath(locations->optionsFolder(), "ChannelSettings.ini"); }

void ChannelFactory::saveChannels(const ChannelList& channels)
{
    QVariantList list;
    for (const auto& channel : channels) {
        const int kind = kindOf(channel->parameters());
        // Parameters without a kind number are left out of the file, while the other channels are
        // still saved.
        if (kind < 0)
            continue;
        SerializedChannelParameters stored { kind, QString::fromStdWString(channel->serializedParameters()) };
        list.append(QVariant::fromValue(stored));
    }
    // A file that could not be read when the channels were loaded is left for the user to look at:
    // writing over it would lose whatever it held.
    if (list.isEmpty() || !settingsProblem.empty())
        return;
    QSettings settings(QString::fromStdString(settingsFilePath()), QSettings::IniFormat);
    // Replaces this factory's key alone; the group name differs between the two factories, so
    // neither overwrites the other's list.
    settings.setValue(QString::fromStdString(settingsGroup()), list);
    settings.sync();
}

std::vector<SerializedChannelParameters> ChannelFactory::storedChannels(bool& fileExists)
{
    // Cleared on each load, so an earlier failure doesn't go on blocking saveChannels once the
    // file can be read.
    settingsProblem.clear();
    const std::string path = settingsFilePath();
    fileExists = boost::filesystem::exists(path);
    if (!fileExists)
        return {};
    // fileExists stays true on this path and the next, so loadChannels returns 1 and makes default
    // channels. Those stay in memory, since settingsProblem keeps saveChannels from writing them
    // over the file.
    if (!QFileInfo(QString::fromStdString(path)).isReadable()) {
        settingsProblem = "The channel settings file " + path + " cannot be read.";
        return {};
    }
    QSettings settings(QString::fromStdString(path), QSettings::IniFormat);
    if (settings.status() != QSettings::NoError) {
        settingsProblem = "The channel settings file " + path + " is damaged.";
        return {};
    }
    const QVariant value = settings.value(QString::fromStdString(settingsGroup()));
    QVariantList list;
    // A missing key gives an invalid variant that passes neither test, which leaves the list
    // empty.
    if (value.type() == QVariant::List)
        list = value.toList();
    else if (value.canConvert<QVariantList>())
        list = value.value<QVariantList>();
    std::vector<SerializedChannelParameters> stored;
    // An element of another type becomes a default entry, kind 0 with empty text, and so reaches
    // loadChannels instead of vanishing unnoticed.
    for (const auto& element : list)
        stored.push_back(element.canConvert<SerializedChannelParameters>() ? element.value<SerializedChannelParameters>()
                                                                            : SerializedChannelParameters {});
    return stored;
}

IndividualChannelFactory::IndividualChannelFactory(SharedSessionLocations locations)
    : ChannelFactory(std::move(locations))
    , serialModel(std::make_shared<SerialAcquireParallelPollTaskModel>())
    , dedicatedModel(std::make_shared<ParallelDedicatedTaskModel>())
    , sharedModel(std::make_shared<ParallelSharedTaskModel>())
{
}

int IndividualChannelFactory::loadChannels(ChannelList& channels, std::uint64_t rowCount)
{
    bool fileExists = false;
    const auto stored = storedChannels(fileExists);
    // A missing file is a normal first start and gives 0; a file that yields no entries gives 1.
    int result = fileExists && stored.empty() ? 1 : 0;
    for (const auto& entry : stored) {
        const std::wstring text = wideOf(entry.archiveText);
        std::unique_ptr<AbstractChannel> channel;
        switch (entry.kind) {
        case 0:
            channel = BlastChannel::restore(locations, rowCount, serialModel, text);
            break;
        case 1:
            channel = LocalBlastChannel::restore(locations, rowCount, dedicatedModel, text);
            break;
        case 2:
            channel = PrimerBlastChannel::restore(locations, rowCount, sharedModel, text);
            break;
        default:
            // Kind 3 and unknown numbers end here. The continue belongs to the for loop, so it
            // also skips the check after the switch.
            result = 1;
            continue;
        }
        if (channel)
            channels.push_back(std::move(channel));
        else
            result = 1;
    }
    // Defaults appear when nothing was restored, and result keeps its value, so a load with
    // failures still reports 1. Starting from nextChannelId 0, the web BLAST channel gets id 0,
    // Primer-BLAST gets 1, and 2 is next.
    if (channels.empty()) {
        channels.push_back(std::make_unique<BlastChannel>(locations, rowCount, nextChannelId++, serialModel, BlastServiceParameters()));
        channels.push_back(std::make_unique<PrimerBlastChannel>(locations, rowCount, nextChannelId++, sharedModel,
            PrimerBlastServiceParameters::defaults()));
    }
    return result;
}

void IndividualChannelFactory::createChannel(
    ChannelList& channels, std::size_t position, std::uint64_t rowCount, const ServiceParameters* parameters)
{
    std::unique_ptr<AbstractChannel> channel;
    if (const auto* blast = dynamic_cast<const BlastServiceParameters*>(parameters))
        channel = std::make_unique<BlastChannel>(locations, rowCount, nextChannelId, serialModel, *blast);
    else if (const auto* local = dynamic_cast<const LocalBlastServiceParameters*>(parameters))
        channel = std::make_unique<LocalBlastChannel>(locations, rowCount, nextChannelId, dedicatedModel, defaultBlastFolder(), *local);
    else if (const auto* primer = dynamic_cast<const PrimerBlastServiceParameters*>(parameters))
        channel = std::make_unique<PrimerBlastChannel>(locations, rowCount, nextChannelId, sharedModel, *primer);
    if (!channel)
        return;
    // The id is used up after a channel was really made, so null or foreign parameters leave no
    // gap in the numbering.
    ++nextChannelId;
    // A position past the end is cut to the list size: position 9 with two channels appends at
    // index 2.
    channels.insert(channels.begin() + std::ptrdiff_t(std::min(position, channels.size())), std::move(channel));
}

void IndividualChannelFactory::taskRunModels(std::vector<SharedTaskRunModel>& models) const
{
    models.push_back(serialModel);
    models.push_back(dedicatedModel);
    models.push_back(sharedModel);
}

GroupedChannelFactory::GroupedChannelFactory(SharedSessionLocations locations)
    : ChannelFactory(std::move(locations))
    , dedicatedModel(std::make_shared<ParallelDedicatedTaskModel>())
{
}

int GroupedChannelFactory::loadChannels(ChannelList& channels, std::uint64_t rowCount)
{
    bool fileExists = false;
    const auto stored = storedChannels(fileExists);
    int result = fileExists && stored.empty() ? 1 : 0;
    for (const auto& entry : stored) {
        // MUSCLE is the one kind restored here; an entry of another kind is skipped and turns the
        // result to 1, while the rest still load.
        if (entry.kind != 3) {
            result = 1;
            continue;
        }
        auto channel = MuscleChannel::restore(locations, rowCount, dedicatedModel, wideOf(entry.archiveText));
        if (channel)
            channels.push_back(std::move(channel));
        else
            result = 1;
    }
    // Two channels with equal default parameters, told apart by their ids, for example 0 and 1.
    if (channels.empty()) {
        for (int i = 0; i < 2; ++i)
            channels.push_back(std::make_unique<MuscleChannel>(locations, rowCount, nextChannelId++, dedicatedModel, MuscleServiceParameters()));
    }
    return result;
}

void GroupedChannelFactory::createChannel(ChannelList& channels, std::size_t position, std::uint64_t rowCount, const ServiceParameters* parameters)
{
    const auto* muscle = dynamic_cast<const MuscleServiceParameters*>(parameters);
    // Null parameters fail the cast as well, so the list and nextChannelId stay untouched.
    if (!muscle)
        return;
    channels.insert(channels.begin() + std::ptrdiff_t(std::min(position, channels.size())),
        std::make_unique<MuscleChannel>(locations, rowCount, nextChannelId++, dedicatedModel, *muscle));
}

// Hands out the same model object the channels were built with; a new one would not be the one
// they use.
void GroupedChannelFactory::taskRunModels(std::vector<SharedTaskRunModel>& models) const { models.push_back(dedicatedModel); }
