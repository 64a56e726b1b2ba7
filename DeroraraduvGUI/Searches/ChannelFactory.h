// Channel factories: they restore a session's channels from its ChannelSettings.ini, make the default
// channels when nothing could be restored, make a channel from parameters the user chose, and save the
// channels back. They own the task models the channels run on.
//   IndividualChannelFactory  web BLAST (serial model), local BLAST+ (dedicated), Primer-BLAST (shared);
//                             defaults: a web BLAST channel, then a Primer-BLAST channel
//   GroupedChannelFactory     MUSCLE (dedicated); defaults: two MUSCLE channels
//
// ChannelSettings.ini (Options folder) is a QSettings INI file; under [ChannelSettings] the key
// IndividualChannels or GroupChannels holds a list of variants, one SerializedChannelParameters per
// channel in column order (kind 0 web BLAST, 1 local BLAST+, 2 Primer-BLAST, 3 MUSCLE, and the
// channel's wide text archive). The variants are written in QSettings' own encoding under the type
// name "SerializedChannelParameters", whose stream form is the kind as qint32, then the text as QString.
#pragma once

#include "DeroraraduvGUI/Sessions/AbstractChannel.h"
#include "DeroraraduvGUI/Sessions/TaskRunModel.h"

#include <QDataStream>
#include <QMetaType>
#include <QString>

#include <memory>
#include <string>
#include <vector>

struct SerializedChannelParameters {
    qint32 kind = 0;
    QString archiveText;
};
Q_DECLARE_METATYPE(SerializedChannelParameters)
QDataStream& operator<<(QDataStream& stream, const SerializedChannelParameters& value);
QDataStream& operator>>(QDataStream& stream, SerializedChannelParameters& value);

using ChannelList = std::vector<std::unique_ptr<AbstractChannel>>;

// The settings file could not be read: it exists but is not readable or not a valid settings file.
// It is reported and left as it is, never replaced.
class ChannelSettingsUnreadable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ChannelFactory {
public:
    explicit ChannelFactory(SharedSessionLocations locations);
    virtual ~ChannelFactory() = default;

    // 1 when some stored channel could not be restored (or none was stored in an existing file), else 0.
    virtual int loadChannels(ChannelList& channels, std::uint64_t rowCount) = 0;
    // Writes the channels; a list with no known kind leaves the file as it was.
    void saveChannels(const ChannelList& channels);
    // Nothing for null parameters or parameters of a kind this factory does not make.
    virtual void createChannel(ChannelList& channels, std::size_t position, std::uint64_t rowCount, const ServiceParameters* parameters) = 0;
    virtual void taskRunModels(std::vector<SharedTaskRunModel>& models) const = 0;
    virtual std::string settingsGroup() const = 0;

    int nextChannelId = 0;
    // Set by loadChannels when the settings file exists but could not be read.
    std::string settingsProblem;

    std::string settingsFilePath() const;

protected:
    // The stored entries; empty for a missing file. Sets settingsProblem for an unreadable one.
    std::vector<SerializedChannelParameters> storedChannels(bool& fileExists);
    SharedSessionLocations locations;
};

class IndividualChannelFactory : public ChannelFactory {
public:
    explicit IndividualChannelFactory(SharedSessionLocations locations);
    int loadChannels(ChannelList& channels, std::uint64_t rowCount) override;
    void createChannel(ChannelList& channels, std::size_t position, std::uint64_t rowCount, const ServiceParameters* parameters) override;
    void taskRunModels(std::vector<SharedTaskRunModel>& models) const override;
    std::string settingsGroup() const override { return "ChannelSettings/IndividualChannels"; }

    // The folder a new local BLAST+ channel starts with.
    // Where Debian installs BLAST+ (its programs are in the bin folder below it).
    static std::string defaultBlastFolder() { return "/usr"; }

private:
    std::shared_ptr<SerialAcquireParallelPollTaskModel> serialModel;
    std::shared_ptr<ParallelDedicatedTaskModel> dedicatedModel;
    std::shared_ptr<ParallelSharedTaskModel> sharedModel;
};

class GroupedChannelFactory : public ChannelFactory {
public:
    explicit GroupedChannelFactory(SharedSessionLocations locations);
    int loadChannels(ChannelList& channels, std::uint64_t rowCount) override;
    void createChannel(ChannelList& channels, std::size_t position, std::uint64_t rowCount, const ServiceParameters* parameters) override;
    void taskRunModels(std::vector<SharedTaskRunModel>& models) const override;
    std::string settingsGroup() const override { return "ChannelSettings/GroupChannels"; }

private:
    std::shared_ptr<ParallelDedicatedTaskModel> dedicatedModel;
};
