// The Qt events into which the arrival gate turns bridge items. Every bridge event has the one
// type BridgeEventType; the kinds differ only in dispatch, which the bridged cluster calls once on
// the GUI thread. An event owns its fields (a contig included) and frees what it still holds.
#pragma once

#include <QEvent>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace HXModel {
class Contig;
}
class BridgedApplicationCluster;

inline constexpr QEvent::Type BridgeEventType = QEvent::Type(65534);

class BridgeEvent : public QEvent {
public:
    BridgeEvent() : QEvent(BridgeEventType) { }
    virtual void dispatch(BridgedApplicationCluster& cluster) = 0;
};

class ContigInsertBridgeEvent : public BridgeEvent {
public:
    ContigInsertBridgeEvent();
    // Takes the contig over; the caller's pointer is left empty.
    explicit ContigInsertBridgeEvent(std::unique_ptr<HXModel::Contig>& contig);
    ~ContigInsertBridgeEvent() override;
    bool empty() const { return !contig; }
    const HXModel::Contig* peekContig() const { return contig.get(); }
    void dispatch(BridgedApplicationCluster& cluster) override;

private:
    std::unique_ptr<HXModel::Contig> contig;
};

class OpenAmbiguityHelperBridgeEvent : public BridgeEvent {
public:
    void dispatch(BridgedApplicationCluster& cluster) override;
};

class ExitServerBridgeEvent : public BridgeEvent {
public:
    void dispatch(BridgedApplicationCluster& cluster) override;
};

class ExternalDataBrowserBridgeEvent : public BridgeEvent {
public:
    ExternalDataBrowserBridgeEvent() = default;
    explicit ExternalDataBrowserBridgeEvent(std::string path) : path(std::move(path)) { }
    const std::string& folder() const { return path; }
    void dispatch(BridgedApplicationCluster& cluster) override;

private:
    std::string path;
};

class ExternalDataBrowserAsCompanionBridgeEvent : public BridgeEvent {
public:
    ExternalDataBrowserAsCompanionBridgeEvent() = default;
    ExternalDataBrowserAsCompanionBridgeEvent(std::string path, std::uint32_t delayMilliseconds)
        : path(std::move(path)), delayMilliseconds(delayMilliseconds) { }
    const std::string& folder() const { return path; }
    std::uint32_t delay() const { return delayMilliseconds; }
    void dispatch(BridgedApplicationCluster& cluster) override;

private:
    std::string path;
    std::uint32_t delayMilliseconds = 0;
};

// An item whose reading failed a consistency check: nothing of it is performed. The name is the
// contig's, empty for other kinds.
class RefusedItemBridgeEvent : public BridgeEvent {
public:
    explicit RefusedItemBridgeEvent(std::string name) : name(std::move(name)) { }
    const std::string& itemName() const { return name; }
    void dispatch(BridgedApplicationCluster& cluster) override;

private:
    std::string name;
};

class ArrivalGateExceptionBridgeEvent : public BridgeEvent {
public:
    explicit ArrivalGateExceptionBridgeEvent(std::string message) : message(std::move(message)) { }
    const std::string& what() const { return message; }
    void dispatch(BridgedApplicationCluster& cluster) override;

private:
    std::string message;
};

class AdvancedOptionsEditorBridgeEvent : public BridgeEvent {
public:
    // The tool numbers 0-6 name BWA-MEM, Cuffdiff, Cufflinks, Cuffquant, Cuffnorm, GSNAP and Velvet;
    // any other value, negative ones read from the wire included, opens nothing.
    explicit AdvancedOptionsEditorBridgeEvent(std::int32_t serviceType) : serviceType(serviceType) { }
    std::int32_t type() const { return serviceType; }
    void dispatch(BridgedApplicationCluster& cluster) override;

private:
    std::int32_t serviceType;
};

class FastQcResultsViewerBridgeEvent : public BridgeEvent {
public:
    // With the flag set, five reports or more are first offered for choice.
    static constexpr std::size_t largeSelection = 5;

    FastQcResultsViewerBridgeEvent() = default;
    FastQcResultsViewerBridgeEvent(bool verifyLargeSelection, std::vector<std::string> resultsPaths)
        : verifyLargeSelection(verifyLargeSelection), resultsPaths(std::move(resultsPaths)) { }
    bool verify() const { return verifyLargeSelection; }
    const std::vector<std::string>& paths() const { return resultsPaths; }
    void dispatch(BridgedApplicationCluster& cluster) override;

private:
    bool verifyLargeSelection = false;
    std::vector<std::string> resultsPaths;
};
