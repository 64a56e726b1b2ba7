// What the external data browser shows of its run table: the runs of the algorithms the user
// has not switched off, sorted by value (dates as dates, sizes as byte counts), under headers
// that count the visible runs. The twelve switches are kept in the application's settings.
#pragma once

#include <QSortFilterProxyModel>

#include <array>

class ExternalDataBrowserRowFilterModel : public QSortFilterProxyModel {
    Q_OBJECT

public:
    static constexpr const char* settingsKey = "ExternalDataBrowserSettings";

    explicit ExternalDataBrowserRowFilterModel(QObject* parent = nullptr);

    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    bool bwa() const { return shown[Bwa]; }
    bool cufflinks() const { return shown[Cufflinks]; }
    bool cuffmerge() const { return shown[Cuffmerge]; }
    bool cuffdiff() const { return shown[Cuffdiff]; }
    bool cuffquant() const { return shown[Cuffquant]; }
    bool cuffnorm() const { return shown[Cuffnorm]; }
    bool gsnap() const { return shown[Gsnap]; }
    bool maq() const { return shown[Maq]; }
    bool velvet() const { return shown[Velvet]; }
    bool muscle() const { return shown[Muscle]; }
    bool gsnapReferenceDatabases() const { return shown[GsnapDatabases]; }
    bool bwaIndexes() const { return shown[BwaIndexes]; }

    // Sets the switches from the stored text without refiltering; a text of any other shape
    // than twelve fields leaves them as they are (and says so in the log).
    void restoreFilterSettings();
    void saveFilterSettings() const;

public slots:
    void setBwa(bool on) { setShown(Bwa, on); }
    void setCufflinks(bool on) { setShown(Cufflinks, on); }
    void setCuffmerge(bool on) { setShown(Cuffmerge, on); }
    void setCuffdiff(bool on) { setShown(Cuffdiff, on); }
    void setCuffquant(bool on) { setShown(Cuffquant, on); }
    void setCuffnorm(bool on) { setShown(Cuffnorm, on); }
    void setGsnap(bool on) { setShown(Gsnap, on); }
    void setMaq(bool on) { setShown(Maq, on); }
    void setVelvet(bool on) { setShown(Velvet, on); }
    void setMuscle(bool on) { setShown(Muscle, on); }
    void setGsnapReferenceDatabases(bool on) { setShown(GsnapDatabases, on); }
    void setBwaIndexes(bool on) { setShown(BwaIndexes, on); }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    // In the order of the slots; the stored text has its own order.
    enum Algorithm {
        Bwa,
        Cufflinks,
        Cuffmerge,
        Cuffdiff,
        Cuffquant,
        Cuffnorm,
        Gsnap,
        Maq,
        Velvet,
        Muscle,
        GsnapDatabases,
        BwaIndexes,
        algorithmCount
    };

    void setShown(Algorithm algorithm, bool on);

    std::array<bool, algorithmCount> shown;
};
