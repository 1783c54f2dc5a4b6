/*
 * Makes labels open programs: a mouse press on a label passes its path, key names and the current
 * key values to one launcher function shared by all instances. Each label has an entry holding its
 * path and key lists, and labels_ tracks the same labels so that entries of vanished ones can be
 * removed. Key values are read from the record at the time of the press, not when the keys are
 * set.
 */
#include "platform/suite/ctl/ZInfoAyuda.h"

#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/vcl/DBEdit.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Label.h"

namespace {

TZInfoAyuda::TLauncher& LauncherSlot()
{
    // A local static is built on first use, so a launcher can be set even during the start-up of
    // other static objects.
    static TZInfoAyuda::TLauncher launcher;
    return launcher;
}

QStringList KeyList(const QString& text)
{
    QStringList keys;
    // Blank parts are skipped: "A; ;B" gives A and B.
    for (const QString& part : text.split(u';', Qt::SkipEmptyParts)) {
        const QString key = part.trimmed();
        if (!key.isEmpty())
            keys << key;
    }
    return keys;
}

} // namespace

TZInfoAyuda::TZInfoAyuda(TComponent* owner) : TComponent(owner) {}

// Only labels with a path are touched, since only those were given a handler here. The cast down
// to TLabel holds because EntryOf, which takes a TLabel, is what adds the keys.
TZInfoAyuda::~TZInfoAyuda()
{
    // The labels outlive this component on many forms: take back the handlers
    // that point at it.
    for (auto it = entries_.cbegin(); it != entries_.cend(); ++it)
        if (it.value().hasPath)
            static_cast<TLabel*>(const_cast<TComponent*>(it.key()))->OnMouseDown = nullptr;
}

void TZInfoAyuda::SetLauncher(TLauncher launcher)
{
    LauncherSlot() = std::move(launcher);
}

const TZInfoAyuda::TLauncher& TZInfoAyuda::Launcher()
{
    return LauncherSlot();
}

void TZInfoAyuda::SetDataSet(TDataSet* dataSet) { dataSet_ = dataSet; }

TZInfoAyuda::Entry& TZInfoAyuda::EntryOf(TLabel* label)
{
    labels_.append(label);
    // Creates an empty entry the first time and returns the existing one later, so path and keys
    // can be set in either order.
    return entries_[label];
}

void TZInfoAyuda::DropPath(TLabel* label)
{
    auto it = entries_.find(label);
    if (it == entries_.end() || !it->hasPath)
        return;
    // Only the path and the handler go; the key lists of the entry stay.
    it->hasPath = false;
    it->path.clear();
    label->OnMouseDown = nullptr;
}

void TZInfoAyuda::AsignarEventosMouseDown(const QList<TLabel*>& labels, const QVariantList& paths)
{
    for (int i = 0; i < labels.size(); ++i) {
        TLabel* label = labels.at(i);
        if (!label)
            continue;
        // Labels and paths pair by position: with three labels and two paths, the third label
        // loses any path it had. A null label still uses up its position.
        if (i >= paths.size()) {
            DropPath(label);
            continue;
        }
        Entry& entry = EntryOf(label);
        entry.hasPath = true;
        entry.path = paths.at(i).toString();
        // The handler holds only the label and looks up the entry when pressed, so later changes
        // to path or keys take effect.
        label->OnMouseDown = [this, label](TComponent*, TMouseButton, TShiftState, int, int) { OpenProgram(label); };
    }
}

void TZInfoAyuda::CrearLlavesInformacion(const QString& lowerKeys, const QString& upperKeys, TLabel* label)
{
    if (!label)
        return;
    Entry& entry = EntryOf(label);
    entry.keyNames = KeyList(lowerKeys);
    entry.keyFields = KeyList(upperKeys);
}

bool TZInfoAyuda::HasPath(const TLabel* label) const
{
    // value() gives a default entry for an unknown label and, unlike operator[], adds nothing.
    return entries_.value(label).hasPath;
}

QString TZInfoAyuda::PathOf(const TLabel* label) const
{
    return entries_.value(label).path;
}

QStringList TZInfoAyuda::KeyNamesOf(const TLabel* label) const
{
    return entries_.value(label).keyNames;
}

QStringList TZInfoAyuda::KeyFieldsOf(const TLabel* label) const
{
    return entries_.value(label).keyFields;
}

TDataSet* TZInfoAyuda::KeySource(const TLabel* label) const
{
    if (dataSet_)
        return dataSet_;
    // Without a dataset of its own, the record the label's data edit shows.
    const auto* edit = dynamic_cast<const TDBEdit*>(label ? label->FocusControl() : nullptr);
    return edit && edit->DataSource() ? edit->DataSource()->DataSet() : nullptr;
}

QVariantList TZInfoAyuda::KeyValuesOf(const TLabel* label) const
{
    const QStringList fields = KeyFieldsOf(label);
    const TDataSet* source = KeySource(label);
    QVariantList values;
    for (const QString& name : fields) {
        // A missing or closed source still yields one null value per field, so values keep their
        // positions.
        if (source && source->Active())
            values << source->FieldByName(name)->Value();
        else
            values << QVariant();
    }
    return values;
}

void TZInfoAyuda::OpenProgram(TLabel* label)
{
    const QString path = PathOf(label);
    const TLauncher& launcher = Launcher();
    // The message appears both when no launcher is set and when the launcher returns false.
    if (launcher && launcher(path, KeyNamesOf(label), KeyValuesOf(label)))
        return;
    ShowMessage(QStringLiteral("Programa no disponible: ") + path);
}

void TZInfoAyuda::DropGoneLabels()
{
    entries_.removeIf([this](const auto& entry) {
        // The label may already be destroyed, so the key is compared as a pointer only and must
        // not be dereferenced.
        return !labels_.Items().contains(const_cast<TComponent*>(entry.key()));
    });
}
