/*
 * Presents a recordset as a read-only Qt table and adds filtering, searching and a cursor to it.
 * Cells go from the model through a VistaElenco, which maps a shown row to a recordset row, and
 * then through the column's format. Filtering does not touch the recordset: it gives the view a
 * list of the rows kept, and remembers earlier lists so that a longer search text looks only at
 * rows already found. Three row numberings meet here: the row shown, the recordset row (list
 * order) and the stored row (memory order). Columns and recordset may be set in either order,
 * since each setter works out the field indexes again.
 */
#include "framework/tqModelloElenco.h"

#include "common/Currency.h"
#include "common/DateItaliane.h"
#include "common/Errore.h"
#include "common/FunzioniSql.h"
#include "common/TipiCampo.h"
#include "common/Varianti.h"
#include "common/tqGestioneStringhe.h"

#include <QLocale>
#include <QRegularExpression>

#include <limits>

using tqGestioneTabelle::Recordset;

namespace {

// Looks at the type held by the value itself, so it also serves computed columns, whose declared
// type is unknown.
bool eData(const QVariant &v)
{
    return v.metaType().id() == QMetaType::QDate || v.metaType().id() == QMetaType::QDateTime;
}

// A format of the program's date forms ("dd/mm/yyyy", "dd/mm/yyyy hh:nn") in Qt's letters.
QString formatoDataQt(const QString &formato)
{
    QString r;
    QChar precedente;
    for (qsizetype i = 0; i < formato.size();) {
        const QChar c = formato.at(i);
        qsizetype j = i;
        // Takes a whole run of the same letter, whatever its case, so that its length carries over
        // to the Qt format.
        while (j < formato.size() && formato.at(j).toLower() == c.toLower())
            ++j;
        const qsizetype n = j - i;
        const QChar l = c.toLower();
        if (l == QLatin1Char('d') || l == QLatin1Char('y') || l == QLatin1Char('s')) {
            r += QString(n, l);
            precedente = l;
        } else if (l == QLatin1Char('m')) {
            // An "m" means minutes when the last d, y, s or h seen was an h, otherwise months:
            // "hh:mm" gives "HH:mm", while "dd/mm" gives "dd/MM".
            r += QString(n, precedente == QLatin1Char('h') ? QLatin1Char('m') : QLatin1Char('M'));
        } else if (l == QLatin1Char('n')) {
            r += QString(n, QLatin1Char('m'));
        } else if (l == QLatin1Char('h')) {
            r += QString(n, QLatin1Char('H'));
            precedente = l;
        } else {
            r += formato.mid(i, n);
        }
        i = j;
    }
    return r;
}

// The point as decimal sign is tried first, so "1.234" is read as 1.234. The Italian form gets its
// turn when that fails: "1.234,5" gives 1234.5. Text that fits neither gives nullopt.
std::optional<double> leggiNumero(const QString &testo)
{
    const QString t = testo.trimmed();
    bool ok = false;
    double v = QLocale::c().toDouble(t, &ok);
    if (ok)
        return v;
    v = QLocale(QLocale::Italian).toDouble(t, &ok);
    if (ok)
        return v;
    return std::nullopt;
}

} // namespace

// Null gives an empty text. A format applies to dates, and to numbers when it has a "0" or "#"; a
// value that does not suit its format falls through to the plain text form.
QString FormattaValoreColonna(const QVariant &valore, const QString &formato)
{
    if (!valore.isValid() || valore.isNull())
        return QString();
    if (!formato.isEmpty()) {
        if (eData(valore)) {
            const QString f = formatoDataQt(formato);
            return valore.metaType().id() == QMetaType::QDate ? valore.toDate().toString(f)
                                                              : valore.toDateTime().toString(f);
        }
        if (Varianti::ENumerico(valore) && (formato.contains(QLatin1Char('0')) || formato.contains(QLatin1Char('#')))) {
            QString testo = Currency::daVariant(valore).formatta(formato);
            // Leading zeros of the format ("00000" for codes).
            const QString interi = formato.section(QLatin1Char('.'), 0, 0);
            // Counts the zeros before the decimal point of the format. With "00000", a text of
            // "42" lacks three digits and becomes "00042"; one zero or a thousands comma in that
            // part asks for no padding.
            const int cifre = int(interi.count(QLatin1Char('0')));
            if (cifre > 1 && !interi.contains(QLatin1Char(','))) {
                // The sign is taken off and put back afterwards, so that the zeros land after it:
                // "-42" becomes "-00042".
                const bool negativo = testo.startsWith(QLatin1Char('-'));
                if (negativo)
                    testo.remove(0, 1);
                // The format writes its decimals after a point, the formatted text after a comma;
                // only the digits before the comma count towards the length.
                const qsizetype virgola = testo.indexOf(QLatin1Char(','));
                const qsizetype lunghezza = virgola < 0 ? testo.size() : virgola;
                if (lunghezza < cifre)
                    testo.prepend(QString(cifre - lunghezza, QLatin1Char('0')));
                if (negativo)
                    testo.prepend(QLatin1Char('-'));
            }
            return testo;
        }
    }
    return tqGestioneStringhe::TestoDaValore(valore);
}

// ---- Rows of the list -----------------------------------------------------------

QVariant VistaElenco::Valore(int riga, int colonna) const
{
    // No row list means that all rows are shown and the numbers coincide. With the list {2, 5},
    // shown row 1 reads recordset row 5.
    if (!m_righe)
        return m_rs->Valore(riga, colonna);
    // The vector access below does not check its index, so the range is tested here first.
    if (riga < 0 || riga >= RecordCount())
        throw Errore(CodiciErrore::IndiceFuoriIntervallo, QStringLiteral("Indice non compreso nell'intervallo"),
                     m_rs->Source());
    return m_rs->Valore((*m_righe)[size_t(riga)], colonna);
}

namespace {
// Shared by both cursor moves, so that they fail with the same error.
Errore nessunRecordCorrente()
{
    return Errore(tqGestioneTabelle::ErroriDati::NessunRecordCorrente,
                  QStringLiteral("BOF o EOF è True oppure il record corrente è stato eliminato. L'operazione "
                                 "richiesta richiede un record corrente."),
                  QStringLiteral("Recordset"));
}
} // namespace

void VistaElenco::MoveNext()
{
    if (Eof())
        throw nessunRecordCorrente();
    ++m_pos;
}

void VistaElenco::MovePrevious()
{
    if (Bof())
        throw nessunRecordCorrente();
    --m_pos;
}

// Counts from 1 while m_pos counts from 0. The empty list is tested first, otherwise a cursor at 0
// in it would be reported as past the end (-3).
int VistaElenco::AbsolutePosition() const
{
    if (RecordCount() == 0)
        return -1;
    if (m_pos < 0)
        return -2;
    if (m_pos >= RecordCount())
        return -3;
    return m_pos + 1;
}

// Accepts 1 to RecordCount only; the places before the first row and after the last are not
// reachable from here.
void VistaElenco::SetAbsolutePosition(int posizione)
{
    if (posizione < 1 || posizione > RecordCount())
        throw Errore(CodiciErrore::ArgomentoNonValido, QStringLiteral("Posizione %1 non valida.").arg(posizione),
                     m_rs->Source());
    m_pos = posizione - 1;
}

// ---- Model -----------------------------------------------------------------------

tqModelloElenco::tqModelloElenco(QObject *parent) : QAbstractTableModel(parent) {}

tqModelloElenco::~tqModelloElenco() = default;

void tqModelloElenco::ImpostaColonne(std::vector<DisposizioneFrame::DefinizioneColonna> colonne)
{
    beginResetModel();
    m_colonne = std::move(colonne);
    // m_campi runs parallel to m_colonne, with a negative entry for a field that the recordset
    // lacks. Without a recordset it stays empty until ImpostaRecordset fills it.
    m_campi.clear();
    if (m_rs)
        for (const auto &c : m_colonne)
            m_campi.push_back(m_rs->IndiceCampo(c.campo));
    endResetModel();
}

// Without a recordset the answer is empty, because nothing has been looked up yet, not because
// every field was found.
QStringList tqModelloElenco::CampiMancanti() const
{
    QStringList r;
    if (!m_rs)
        return r;
    for (size_t i = 0; i < m_colonne.size(); ++i)
        if (m_campi[i] < 0)
            r << m_colonne[i].campo;
    return r;
}

void tqModelloElenco::ImpostaRecordset(std::unique_ptr<Recordset> recordset)
{
    beginResetModel();
    // The view points into the recordset, so it goes before the assignment destroys the old one.
    m_vista.reset();
    m_rs = std::move(recordset);
    m_campi.clear();
    m_campoId = -1;
    m_campoFiltro = -1;
    // The filter steps hold row numbers and pointers to texts of the old recordset, and the order
    // flags describe its rows; none of them may survive the change.
    m_passi.clear();
    m_inOrdine.clear();
    m_nulliIniziali.clear();
    if (m_rs) {
        m_vista.reset(new VistaElenco(m_rs.get()));
        for (const auto &c : m_colonne)
            m_campi.push_back(m_rs->IndiceCampo(c.campo));
        m_campoId = m_rs->IndiceCampo(QStringLiteral("Id"));
    }
    endResetModel();
}

// Returns the field that FiltraRighe can filter in memory, or -1 when the search must go through
// the query.
int tqModelloElenco::CampoFiltro(const QString &colonnaRicerca) const
{
    if (!m_rs)
        return -1;
    // Plain names only: brackets, quotes, a schema or an expression are left to the query.
    static const QRegularExpression nomeSemplice(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    // Accepts "Field" or "Table.Field"; three or more parts give -1, and so does an empty part
    // such as the one in "Table.".
    const QStringList parti = colonnaRicerca.trimmed().split(QLatin1Char('.'));
    if (parti.size() > 2)
        return -1;
    for (const QString &p : parti)
        if (!nomeSemplice.match(p).hasMatch())
            return -1;
    const QString &nome = parti.last();
    const QString tabella = parti.size() == 2 ? parti.first() : QString();
    for (int c = 0; c < m_rs->FieldCount(); ++c) {
        const auto &col = m_rs->Colonna(c);
        // The source field and the name in the result must both match, so a renamed column is
        // refused, and so is a computed one, which has no table.
        if (col.tabella.isEmpty() || col.campo.compare(nome, Qt::CaseInsensitive) != 0 ||
            col.nome.compare(nome, Qt::CaseInsensitive) != 0 ||
            (!tabella.isEmpty() && col.tabella.compare(tabella, Qt::CaseInsensitive) != 0))
            continue;
        // The first column that matches decides: if its type is not text or a whole number, no
        // later column is tried.
        switch (col.tipo) {
        case TipiCampo::Text:
        case TipiCampo::Memo:
        case TipiCampo::Byte:
        case TipiCampo::Integer:
        case TipiCampo::Long:
            return c;
        default:
            return -1;
        }
    }
    return -1;
}

namespace {
// The values of column `campo` of `quante` rows (`riga(i)`: the i-th, as
// stored), each given to `f` (i, value) until it returns false. Rows far
// apart in memory (a list put in order here, a step that keeps one row in
// ten; `sparse`): each value, and then its text, is fetched some rows ahead,
// so that the waits for memory overlap. False when `f` stopped.
template <bool sparse, class Riga, class F>
bool perValore(const Recordset &rs, int campo, size_t quante, Riga riga, F f)
{
    constexpr size_t Avanti = 8;
    for (size_t i = 0; i < quante; ++i) {
        // At i = 8 this asks for the value of row 24, while the block below reads the value of row
        // 16, requested at i = 0, to find where its text lies. Reading it without that head start
        // would wait for memory.
        if (sparse && i + 2 * Avanti < quante)
            __builtin_prefetch(&rs.ValoreArchivio(riga(i + 2 * Avanti), campo));
        if (sparse && i + Avanti < quante) {
            const QVariant &v = rs.ValoreArchivio(riga(i + Avanti), campo);
            if (v.metaType().id() == QMetaType::QString)
                __builtin_prefetch(static_cast<const QString *>(v.constData())->constData());
        }
        if (!f(i, rs.ValoreArchivio(riga(i), campo)))
            return false;
    }
    return true;
}

// The rows as stored (ascending) whose mark is the one given, `quante` of
// them, taken without a branch on the mark: one row in ten or in two, a
// branch guesses wrong.
std::vector<int> righeSegnate(const std::vector<char> &stato, char segno, size_t quante)
{
    // Each row number is written to the next free place, which advances only on a match. With
    // marks {2, 0, 2} and mark 2, row 1 is written to place 1 and then overwritten by row 2,
    // giving {0, 2}.
    std::vector<int> righe(quante + 1);
    size_t k = 0;
    for (size_t r = 0; r < stato.size() && k < quante; ++r) {
        righe[k] = int(r);
        k += stato[r] == segno;
    }
    righe.resize(k);
    return righe;
}
} // namespace

// Shows only the rows whose field matches the text. Returns false, with the model unchanged, when
// the field is out of range or a value can be compared only by the query: results are built in
// local variables and reach the model after the last check. The row list stays in list order,
// which PrimaRigaDa needs for its bisection.
bool tqModelloElenco::FiltraRighe(int campo, const QString &testo)
{
    if (!m_rs || campo < 0 || campo >= m_rs->FieldCount())
        return false;
    const QueryElenco::TestoCercato cercato(testo);
    // The steps whose rows hold every row sought.
    size_t validi = 0;
    // Counts the leading steps that can still serve. With steps "ma" and "mar", going on to "mart"
    // can start from the rows of "mar"; a change of field leaves no step usable.
    if (campo == m_campoFiltro)
        while (validi < m_passi.size() && cercato.Include(m_passi[validi].testo))
            ++validi;
    const bool stessoTesto = validi > 0 && m_passi[validi - 1].testo == cercato;
    Passo passo{cercato, nullptr, {}};
    if (stessoTesto) {
        // Same text as a step still held, as when the last letter is deleted: its row list is
        // shared and nothing is read.
        passo.righe = m_passi[validi - 1].righe;
    } else {
        auto tenute = std::make_shared<std::vector<int>>();
        const Passo *prima = validi > 0 ? &m_passi[validi - 1] : nullptr;
        const std::vector<int> *precedenti = prima ? prima->righe.get() : nullptr;
        // Stored rows, not list rows: the marks below are indexed by the place in memory.
        const size_t archivio = size_t(m_rs->RigheArchivio());
        // std::nullopt from Trovato: the value can be compared only by the query.
        bool confrontabili = true;
        const auto trova = [&](const QVariant &v) {
            const auto trovato = cercato.Trovato(v);
            // Once false it stays false, and the scans stop at that value because their callbacks
            // return it.
            confrontabili = confrontabili && trovato.has_value();
            return trovato.value_or(false);
        };
        // The texts of the rows kept, when they are few and all texts.
        const size_t limiteTesti = archivio / 8;
        bool conTesti = true;
        const auto annota = [&](int rigaArchivio, const QVariant &v) {
            const QString *t =
                v.metaType().id() == QMetaType::QString ? static_cast<const QString *>(v.constData()) : nullptr;
            conTesti =
                conTesti && t && t->size() <= std::numeric_limits<int>::max() && passo.testi.size() < limiteTesti;
            // Keeps a pointer to the stored characters and no copy, so it is good only as long as
            // this recordset; ImpostaRecordset discards the steps for that reason.
            if (conTesti)
                passo.testi.push_back({rigaArchivio, int(t->size()), t->constData()});
            return conTesti;
        };
        // Rows looked at as stored, each one found marked; then kept in the
        // order of the list. 1: to look at, 2: kept.
        std::vector<char> stato;
        size_t trovate = 0;
        const auto segna = [&](int rigaArchivio, const QVariant &v) {
            if (trova(v)) {
                stato[size_t(rigaArchivio)] = 2;
                ++trovate;
            }
            return confrontabili;
        };
        if (prima && !prima->testi.empty()) {
            // The texts of the step before, one after another.
            constexpr size_t Avanti = 16;
            const std::vector<TestoTenuto> &testi = prima->testi;
            // The texts need not be in list order: matches are only marked here, and the common
            // pass further down restores the order.
            stato.assign(archivio, 0);
            for (size_t i = 0; i < testi.size(); ++i) {
                if (i + Avanti < testi.size())
                    __builtin_prefetch(testi[i + Avanti].testo);
                const TestoTenuto &t = testi[i];
                if (cercato.Contiene(QStringView(t.testo, t.lunghezza))) {
                    stato[size_t(t.riga)] = 2;
                    passo.testi.push_back(t);
                }
            }
        } else if (precedenti && precedenti->size() * 64 < archivio) {
            // A few rows: each looked at where it is, kept in turn.
            const auto riga = [&](size_t i) { return m_rs->RigaArchivio((*precedenti)[i]); };
            perValore<true>(*m_rs, campo, precedenti->size(), riga, [&](size_t i, const QVariant &v) {
                if (trova(v)) {
                    tenute->push_back((*precedenti)[i]);
                    annota(riga(i), v);
                }
                return confrontabili;
            });
        } else {
            // Many rows: looked at as stored, one after another in memory.
            if (precedenti) {
                stato.assign(archivio, 0);
                // Candidates are marked first and then collected by ascending stored row, so that
                // memory is read in one direction although the list may be ordered otherwise.
                for (const int riga : *precedenti)
                    stato[size_t(m_rs->RigaArchivio(riga))] = 1;
                const std::vector<int> guardate = righeSegnate(stato, 1, precedenti->size());
                perValore<true>(
                    *m_rs, campo, guardate.size(), [&](size_t i) { return guardate[i]; },
                    [&](size_t i, const QVariant &v) { return segna(guardate[i], v); });
            } else {
                stato.assign(archivio, 1);
                perValore<false>(
                    *m_rs, campo, archivio, [](size_t i) { return int(i); },
                    [&](size_t i, const QVariant &v) { return segna(int(i), v); });
            }
            // The texts of the rows found, when few: a second look at them
            // alone costs less than noting each one on the way.
            if (confrontabili && trovate <= limiteTesti) {
                const std::vector<int> trovati = righeSegnate(stato, 2, trovate);
                passo.testi.reserve(trovati.size());
                perValore<true>(
                    *m_rs, campo, trovati.size(), [&](size_t i) { return trovati[i]; },
                    [&](size_t i, const QVariant &v) { return annota(trovati[i], v); });
            }
        }
        if (!confrontabili)
            return false;
        if (!stato.empty()) {
            // Walks the candidates in list order and keeps those marked 2, turning stored places
            // back into recordset rows.
            const auto tieni = [&](int riga) {
                if (stato[size_t(m_rs->RigaArchivio(riga))] == 2)
                    tenute->push_back(riga);
            };
            if (precedenti) {
                for (const int riga : *precedenti)
                    tieni(riga);
            } else {
                const int n = m_rs->RecordCount();
                tenute->reserve(size_t(n));
                for (int riga = 0; riga < n; ++riga)
                    tieni(riga);
            }
        }
        // A partial set of texts would make the next step miss rows, so it is all or nothing.
        if (!conTesti)
            passo.testi = {};
        tenute->shrink_to_fit();
        passo.testi.shrink_to_fit();
        passo.righe = std::move(tenute);
    }
    // From here on the filter is certain to succeed and the model may change.
    beginResetModel();
    m_campoFiltro = campo;
    // The steps left each contain the rows of the next one; those dropped do not cover the new
    // text.
    m_passi.erase(m_passi.begin() + qsizetype(validi), m_passi.end());
    // Assigned before the move below, which empties `passo`. The list is shared, so dropping its
    // step later does not take it from the view.
    m_vista->m_righe = passo.righe;
    if (!stessoTesto)
        m_passi.push_back(std::move(passo));
    // The steps kept take at most four times the rows of the recordset: the
    // earliest go first (going back to them filters every row again).
    size_t totale = 0;
    for (const Passo &p : m_passi)
        totale += p.righe->size();
    // With 1000 rows the limit is 4000: at a total of 4200, dropping a first step of 1000 leaves
    // 3200. The newest step stays in any case.
    while (m_passi.size() > 1 && totale > 4 * size_t(m_rs->RecordCount())) {
        totale -= m_passi.front().righe->size();
        m_passi.erase(m_passi.begin());
    }
    // The old position counted rows of the previous list, so the cursor goes to the first row; in
    // an empty result that means no current record.
    m_vista->m_pos = 0;
    endResetModel();
    return true;
}

// The filter steps are kept, so filtering the same field again can still start from them.
void tqModelloElenco::MostraTutteLeRighe()
{
    if (!m_vista)
        return;
    beginResetModel();
    m_vista->m_righe.reset();
    m_vista->m_pos = 0;
    endResetModel();
}

int tqModelloElenco::rowCount(const QModelIndex &parent) const
{
    // Cells have no children in a table, so a valid parent has no rows.
    return parent.isValid() || !m_vista ? 0 : m_vista->RecordCount();
}

int tqModelloElenco::columnCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    if (!m_colonne.empty())
        return int(m_colonne.size());
    return m_rs ? m_rs->FieldCount() : 0;
}

int tqModelloElenco::campoColonna(int colonna) const
{
    // Without column definitions the table shows the recordset's own fields, and column and field
    // numbers coincide.
    if (m_colonne.empty())
        return colonna;
    return colonna >= 0 && colonna < int(m_campi.size()) ? m_campi[size_t(colonna)] : -1;
}

QVariant tqModelloElenco::data(const QModelIndex &index, int role) const
{
    if (!m_vista || !index.isValid())
        return QVariant();
    if (role == Qt::DisplayRole) {
        const int campo = campoColonna(index.column());
        // A column whose field is missing shows empty cells instead of failing; CampiMancanti
        // names it.
        if (campo < 0)
            return QVariant();
        const QString formato = m_colonne.empty() ? QString() : m_colonne[size_t(index.column())].formato;
        return FormattaValoreColonna(m_vista->Valore(index.row(), campo), formato);
    }
    if (role == Qt::TextAlignmentRole && !m_colonne.empty()) {
        switch (m_colonne[size_t(index.column())].allineamento) {
        case DisposizioneFrame::Destra:
            return int(Qt::AlignRight | Qt::AlignVCenter);
        case DisposizioneFrame::Centro:
            return int(Qt::AlignHCenter | Qt::AlignVCenter);
        default:
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        }
    }
    return QVariant();
}

QVariant tqModelloElenco::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Without column definitions the field names of the recordset serve as captions.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    if (!m_colonne.empty())
        return section >= 0 && section < int(m_colonne.size()) ? QVariant(m_colonne[size_t(section)].didascalia)
                                                               : QVariant();
    return m_rs && section >= 0 && section < m_rs->FieldCount() ? QVariant(m_rs->Colonna(section).nome) : QVariant();
}

Qt::ItemFlags tqModelloElenco::flags(const QModelIndex &index) const
{
    // Cells can be selected but not edited.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

// Finds the first shown row whose value is equal to the typed text or comes after it, skipping
// Nulls. Returns -1 when there is no such row, and nullopt when the text cannot be read as the
// column's type or the column is binary.
std::optional<int> tqModelloElenco::PrimaRigaDa(int campo, const QString &testo) const
{
    if (!m_rs || campo < 0 || campo >= m_rs->FieldCount())
        return std::nullopt;
    const int righe = m_vista->RecordCount();
    TipiCampo::Tipo tipo = m_rs->Colonna(campo).tipo;
    // The first value that is not Null settles the type; if all are Null, the column is treated as
    // text.
    if (tipo == TipiCampo::Sconosciuto) {
        // A computed column: its values tell.
        for (int r = 0; r < righe; ++r) {
            const QVariant v = m_vista->Valore(r, campo);
            if (v.isNull())
                continue;
            tipo = eData(v) ? TipiCampo::Date : Varianti::ENumerico(v) ? TipiCampo::Double : TipiCampo::Text;
            break;
        }
    }
    switch (tipo) {
    case TipiCampo::Text:
    case TipiCampo::Memo:
    case TipiCampo::Sconosciuto:
        if (inOrdineDiLettere(campo)) {
            // The rows that come before the text are all before the others.
            // The Null values are the first rows of the recordset; every
            // other value is a text, read in place, not copied.
            const int nulli = m_nulliIniziali[size_t(campo)];
            const std::vector<int> *tenute = m_vista->m_righe.get();
            // Rows before `primo` come before the text, rows from `oltre` on do not. With two
            // Nulls, "Anna", "Bruno", "Carlo" and the text "B", the middles are 2, 4 and 3, and
            // the answer is row 3.
            int primo = 0, oltre = righe;
            while (primo < oltre) {
                const int mezzo = primo + (oltre - primo) / 2;
                // The count of Nulls refers to recordset rows, so a shown row is translated before
                // the comparison. A filtered list keeps the order of the recordset, so bisection
                // holds for it too.
                const int posizione = tenute ? (*tenute)[size_t(mezzo)] : mezzo;
                if (posizione < nulli ||
                    FunzioniSql::ConfrontaLettere(
                        *static_cast<const QString *>(
                            m_rs->ValoreArchivio(m_rs->RigaArchivio(posizione), campo).constData()),
                        testo) < 0)
                    primo = mezzo + 1;
                else
                    oltre = mezzo;
            }
            return primo < righe ? primo : -1;
        }
        // The column is not in letter order, so the rows are tried one by one from the top.
        for (int r = 0; r < righe; ++r) {
            const QVariant v = m_vista->Valore(r, campo);
            // As the list is ordered (ALFABETICO): by the letters, without regard to case or accents.
            if (!v.isNull() && FunzioniSql::ConfrontaLettere(v.toString(), testo) >= 0)
                return r;
        }
        return -1;
    case TipiCampo::Currency: {
        // Amounts are compared as Currency, not as doubles.
        const auto importo = Currency::daTesto(testo);
        if (!importo)
            return std::nullopt;
        for (int r = 0; r < righe; ++r) {
            const QVariant v = m_vista->Valore(r, campo);
            if (!v.isNull() && Currency::daVariant(v) >= *importo)
                return r;
        }
        return -1;
    }
    case TipiCampo::Date: {
        const QDateTime quando = DateItaliane::LeggiDataOra(testo);
        if (!quando.isValid())
            return std::nullopt;
        for (int r = 0; r < righe; ++r) {
            const QVariant v = m_vista->Valore(r, campo);
            if (v.isNull())
                continue;
            // On the wall clock, as the typed value is.
            const QDateTime d = v.metaType().id() == QMetaType::QDate
                                    ? DateItaliane::DataOraMuro(v.toDate(), QTime(0, 0))
                                    : DateItaliane::DataOraMuro(v.toDateTime());
            if (d >= quando)
                return r;
        }
        return -1;
    }
    case TipiCampo::Binary:
    case TipiCampo::LongBinary:
        return std::nullopt;
    default: {
        // Takes the numeric columns, including computed ones. With 50, 99.5 and 120, typing "100"
        // gives row 2.
        const auto numero = leggiNumero(testo);
        if (!numero)
            return std::nullopt;
        for (int r = 0; r < righe; ++r) {
            const QVariant v = m_vista->Valore(r, campo);
            if (!v.isNull() && v.toDouble() >= *numero)
                return r;
        }
        return -1;
    }
    }
}

// Tells whether the column is Nulls first and then texts in ascending letter order. It reads the
// whole recordset once per field and keeps the answer, which filtering does not alter because it
// concerns the recordset and not the rows shown.
bool tqModelloElenco::inOrdineDiLettere(int campo) const
{
    if (m_inOrdine.size() != size_t(m_rs->FieldCount())) {
        // -1 means not examined yet. The size differs after ImpostaRecordset has emptied the
        // vectors, which starts the examination again.
        m_inOrdine.assign(size_t(m_rs->FieldCount()), -1);
        m_nulliIniziali.assign(size_t(m_rs->FieldCount()), 0);
    }
    signed char &esito = m_inOrdine[size_t(campo)];
    if (esito < 0) {
        esito = 1;
        QString precedente;
        bool testi = false; // a text met: no empty value may follow
        const int righe = m_rs->RecordCount();
        for (int r = 0; r < righe && esito; ++r) {
            const QVariant v = m_rs->Valore(r, campo);
            if (v.isNull()) {
                // A Null after a text breaks the order and ends the loop. Leading Nulls are
                // counted: two of them before the first text leave 2.
                esito = !testi;
                m_nulliIniziali[size_t(campo)] = r + 1;
            } else if (v.metaType().id() != QMetaType::QString) {
                // One value of another type rules the column out, since PrimaRigaDa reads the
                // stored values directly as QString.
                esito = 0;
            } else {
                QString testo = v.toString();
                // The first text has nothing before it to be compared with; equal neighbours are
                // in order.
                esito = !testi || FunzioniSql::ConfrontaLettere(precedente, testo) <= 0;
                precedente = std::move(testo);
                testi = true;
            }
        }
    }
    return esito == 1;
}

// Describes the current row by the given fields. Missing and Null fields are left out together
// with their separator: "Alfa", Null and "Beta" give "Alfa - Beta". Without a current row the text
// is empty.
QString tqModelloElenco::Intestazione(const QStringList &campi) const
{
    if (!m_rs || m_vista->Posizione() < 0 || m_vista->Posizione() >= m_vista->RecordCount())
        return QString();
    QStringList parti;
    for (const QString &nome : campi) {
        const int campo = m_rs->IndiceCampo(nome.trimmed());
        if (campo < 0)
            continue;
        const QVariant v = m_vista->Valore(m_vista->Posizione(), campo);
        if (v.isNull())
            continue;
        const TipiCampo::Tipo tipo = m_rs->Colonna(campo).tipo;
        // Currency goes by the declared type; dates are also recognised by the value, which covers
        // computed columns, and lose their time of day.
        if (tipo == TipiCampo::Currency)
            parti << QStringLiteral("Euro ") + Currency::daVariant(v).formatta(QStringLiteral("#,##0.00"));
        else if (tipo == TipiCampo::Date || eData(v))
            parti << (v.metaType().id() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate())
                         .toString(QStringLiteral("dd/MM/yyyy"));
        else
            parti << tqGestioneStringhe::TestoDaValore(v);
    }
    return parti.join(QStringLiteral(" - "));
}

// Gives nullopt without a field named "Id" or when the cursor stands outside the rows shown.
std::optional<qint32> tqModelloElenco::IdCorrente() const
{
    if (!m_rs || m_campoId < 0)
        return std::nullopt;
    const int p = m_vista->Posizione();
    if (p < 0 || p >= m_vista->RecordCount())
        return std::nullopt;
    return qint32(m_vista->Valore(p, m_campoId).toLongLong());
}

// Searches only the rows shown, so a record hidden by the filter gives -1. The comparison is made
// in 64 bits: a larger stored value is not cut down to a false match.
int tqModelloElenco::RigaDaId(qint32 id) const
{
    if (!m_rs || m_campoId < 0)
        return -1;
    const int righe = m_vista->RecordCount();
    for (int r = 0; r < righe; ++r)
        if (m_vista->Valore(r, m_campoId).toLongLong() == id)
            return r;
    return -1;
}
