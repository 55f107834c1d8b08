/*
 * Converts rows of the source tables PRO0, CLI0 and LIC0 into rows of Programmi, Rubrica and
 * Abbonamenti. ImportaTabellaDbf reads the target's structure once, then takes each row through a
 * generic copy guided by the fields' former names and a fixed conversion that may override it. A
 * customer also gets rows in side tables, tied to it by its row id. One transaction covers the
 * table: a refused row is listed and left out, while a source that cannot be read undoes
 * everything.
 */
#include "exchange/mImportazione.h"

#include "common/Connessione.h"
#include "common/Currency.h"
#include "common/Errore.h"
#include "common/IstruzioniPreparate.h"
#include "common/tqGestioneStringhe.h"
#include "database/mStruttureMDB.h"

#include <QHash>

#include <sqlite3.h>

#include <array>
#include <bitset>
#include <memory>

namespace tg = tqGestioneTabelle;
using Tipo = TabellaOrigine::Tipo;

namespace mImportazione {

namespace {

const QString Origine = QStringLiteral("mImportazione");

// The target table's fields: name, type, size, and the former name of those that have one.
struct Struttura
{
    QString tabella;
    std::shared_ptr<const tg::InfoTabella> info;
    QHash<QString, QString> precedenti;             // field (lower case) -> former name
    QHash<QString, int> indici;                     // field, as written and in lower case -> column
    QStringList vecchi;                             // the former name of each column ("" none)
    mutable QHash<QByteArray, QString> inserimenti; // the INSERT of each set of columns written

    // The column of a field, -1 when the table lacks it. The name is tried as written first, so a
    // lower-case copy is made only when that fails.
    int Indice(const QString &campo) const
    {
        const auto it = indici.constFind(campo);
        return it != indici.constEnd() ? it.value() : indici.value(campo.toLower(), -1);
    }
};

// A missing target table is an error, but a missing metadata table only leaves the former names
// empty: the generic copy then has nothing to do and the fixed conversions alone fill the rows.
Struttura LeggiStruttura(tg::Connessione &db, const QString &tabella)
{
    Struttura s;
    s.tabella = tabella;
    s.info = db.Tabella(QStringLiteral("main"), tabella);
    if (!s.info)
        throw Errore(CodiciErrore::ErroreDatabase, QStringLiteral("Tabella %1 mancante.").arg(tabella), Origine);
    if (db.EsisteTabella(QLatin1String(mStruttureMDB::TabellaMetadatiCampi))) {
        tg::Cursore c(db,
                      QStringLiteral("SELECT Campo, NomePrecedente FROM %1 WHERE Tabella = ? AND "
                                     "IFNULL(NomePrecedente, '') <> ''")
                          .arg(QLatin1String(mStruttureMDB::TabellaMetadatiCampi)),
                      {tabella});
        while (c.Avanti())
            s.precedenti.insert(c.Testo(0).toLower(), c.Testo(1));
    }
    // A position in vecchi must mean the same column as in info->colonne, because
    // CopiaCampiOrigine uses one index for both.
    for (int i = 0; i < int(s.info->colonne.size()); ++i) {
        const QString &nome = s.info->colonne.at(size_t(i)).nome;
        s.indici.insert(nome, i);
        s.indici.insert(nome.toLower(), i);
        s.vecchi << s.precedenti.value(nome.toLower());
    }
    return s;
}

// A target row: values by field (lower-case name), in the table's order when written.
class Riga
{
public:
    // Keeps a reference to the structure, which must outlive the row.
    explicit Riga(const Struttura &s) : m_s(s), m_valori(s.info->colonne.size()), m_presenti(s.info->colonne.size()) {}
    // Marks the column as given even when the value is null: that null stays in the INSERT, while
    // a column never set is left out and takes the table's default. A negative position is
    // ignored, so a conversion may name a field the table lacks.
    void Imposta(int i, const QVariant &valore)
    {
        if (i < 0)
            return;
        m_valori[size_t(i)] = valore;
        m_presenti[size_t(i)] = true;
    }
    void Imposta(const QString &campo, const QVariant &valore) { Imposta(m_s.Indice(campo), valore); }
    QVariant Valore(const QString &campo) const
    {
        const int i = m_s.Indice(campo);
        return i >= 0 ? m_valori[size_t(i)] : QVariant();
    }

    // Why the row cannot be stored as it is ("" when it can): a text longer than its field.
    QString Eccedenza() const
    {
        // Only Text columns with a size are measured: in a field of 40, 40 characters pass and 41
        // give the message. SQLite itself does not enforce the length of a declared type.
        for (size_t i = 0; i < m_valori.size(); ++i) {
            const tg::ColonnaTabella &c = m_s.info->colonne.at(i);
            const QVariant &v = m_valori[i];
            if (m_presenti[i] && c.tipo == TipiCampo::Text && c.dimensione > 0 && v.typeId() == QMetaType::QString &&
                v.toString().size() > c.dimensione)
                return QStringLiteral("valore di %1 più lungo di %2 caratteri").arg(c.nome).arg(c.dimensione);
        }
        return QString();
    }

    // Stores the row; throws Errore when the database refuses it. One
    // INSERT per set of columns given, its values bound straight from the row.
    void Inserisci(tg::Connessione &db) const
    {
        // One character per column, '1' where a value was given: four columns with the first and
        // third set give 1010, and an INSERT of two columns with two marks. Rows with the same
        // columns filled share that text.
        QByteArray chiave(qsizetype(m_valori.size()), '0');
        for (size_t i = 0; i < m_valori.size(); ++i)
            if (m_presenti[i])
                chiave[qsizetype(i)] = '1';
        auto it = m_s.inserimenti.constFind(chiave);
        if (it == m_s.inserimenti.constEnd()) {
            QString campi, segni;
            for (size_t i = 0; i < m_valori.size(); ++i) {
                if (!m_presenti[i])
                    continue;
                if (!campi.isEmpty()) {
                    campi += QLatin1String(", ");
                    segni += QLatin1String(", ");
                }
                campi += m_s.info->colonne.at(i).nome;
                segni += QLatin1Char('?');
            }
            it = m_s.inserimenti.insert(chiave, QStringLiteral("INSERT INTO ") + m_s.tabella + QStringLiteral(" (") +
                                                    campi + QStringLiteral(") VALUES (") + segni + QLatin1Char(')'));
        }
        sqlite3_stmt *st = db.Prepara(it.value());
        // A statement already stepped must be reset before it can be bound again, and a reset
        // alone keeps the old bindings, so both calls are needed.
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        // SQLite counts parameters from 1, hence the increment before use. The columns are visited
        // in the order used to build the text, which matches each value to its mark.
        int k = 0;
        for (size_t i = 0; i < m_valori.size(); ++i)
            if (m_presenti[i])
                tg::ConversioneValori::Lega(st, ++k, m_valori[i]);
        // The result is kept and the statement cleared before a failure is raised; raising first
        // would leave it holding this row's values.
        const int rc = db.Passo(st);
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        if (rc != SQLITE_DONE)
            db.Solleva(rc, it.value());
    }

private:
    const Struttura &m_s;
    std::vector<QVariant> m_valori;
    std::vector<bool> m_presenti;
};

// A value converted to the field's type; nothing when it cannot be.
std::optional<QVariant> Converti(const QVariant &v, TipiCampo::Tipo tipo)
{
    bool ok = false;
    switch (tipo) {
    case TipiCampo::Byte:
    case TipiCampo::Integer:
    case TipiCampo::Long: {
        if (v.typeId() == QMetaType::Double) {
            // Decimals do not enter a whole field: 12.0 gives 12, 12.5 gives nothing.
            const double d = v.toDouble();
            if (d != qint64(d))
                return std::nullopt;
            return QVariant(qint64(d));
        }
        // Text must be a whole number once trimmed: " 42 " gives 42, empty text gives nothing.
        const qint64 n = v.toString().trimmed().toLongLong(&ok);
        return ok ? std::optional<QVariant>(QVariant(n)) : std::nullopt;
    }
    case TipiCampo::Currency: {
        if (v.typeId() == QMetaType::Double)
            return Currency::daDouble(v.toDouble()).comeVariant();
        const std::optional<Currency> c = Currency::daTestoPunto(v.toString().trimmed());
        return c ? std::optional<QVariant>(c->comeVariant()) : std::nullopt;
    }
    case TipiCampo::Single:
    case TipiCampo::Double: {
        const double d = v.toDouble(&ok);
        return ok ? std::optional<QVariant>(QVariant(d)) : std::nullopt;
    }
    // Dates and booleans are taken only when the source value already has that type; flags held as
    // one letter or a 16-bit number are handled earlier, in CopiaCampiOrigine.
    case TipiCampo::Date:
        if (v.typeId() == QMetaType::QDate)
            return v;
        return std::nullopt;
    case TipiCampo::Boolean:
        if (v.typeId() == QMetaType::Bool)
            return v;
        return std::nullopt;
    case TipiCampo::Text:
    case TipiCampo::Memo:
        return QVariant(v.toString());
    default:
        return std::nullopt;
    }
}

// The source column of each target column's former name (-1 none), found once per table.
QList<int> ColonneOrigine(const TabellaOrigine &origine, const Struttura &s)
{
    QList<int> r;
    for (const QString &vecchio : s.vecchi)
        r << (vecchio.isEmpty() ? -1 : origine.IndiceColonna(vecchio));
    return r;
}

// The source columns the fixed conversions read by name.
enum class Col {
    CodCli,
    Cogn,
    Nome,
    PARIVA,
    ESATT,
    INDIR,
    INDIR2,
    INDIR3,
    CAP,
    CAP2,
    CAP3,
    COMUNE,
    COMUNE2,
    COMUNE3,
    PROV,
    PROV2,
    PROV3,
    Pref,
    TEL,
    FAX,
    SOSPESO,
    CODPR1,
    CODPR2,
    COPRO1,
    COPRO2,
    NOTEL1,
    NOTEL2,
    Numero
};
// The names must stand in the order of Col, since Sorgente pairs them by position. A new column
// goes in both lists, before Numero, which sizes the arrays.
constexpr std::array<const char *, size_t(Col::Numero)> NomiCol = {
    "CodCli", "Cogn", "Nome",    "PARIVA",  "ESATT",   "INDIR",  "INDIR2", "INDIR3", "CAP",
    "CAP2",   "CAP3", "COMUNE",  "COMUNE2", "COMUNE3", "PROV",   "PROV2",  "PROV3",  "Pref",
    "TEL",    "FAX",  "SOSPESO", "CODPR1",  "CODPR2",  "COPRO1", "COPRO2", "NOTEL1", "NOTEL2"};

// The source table with those columns found once, and the values of the
// current row read at most once each.
class Sorgente
{
public:
    explicit Sorgente(const TabellaOrigine &o) : m_o(o)
    {
        for (size_t i = 0; i < m_indici.size(); ++i)
            m_indici[i] = o.IndiceColonna(QString::fromLatin1(NomiCol[i]));
    }
    const TabellaOrigine &Tabella() const { return m_o; }
    int RigaCorrente() const { return m_riga; }
    // Moves to a row and forgets the values read. It must be called before the first Valore, as
    // m_riga starts at -1.
    void Riga(int r)
    {
        m_riga = r;
        m_letti.reset();
    }
    // The value of the column in the current row; null when the table lacks it.
    const QVariant &Valore(Col c) const
    {
        // A column is read when a conversion first asks for it, so a reading error may surface as
        // late as AggiungiLaterali. The reference returned points into the cache, whose slot is
        // overwritten when a later row is read.
        const size_t i = size_t(c);
        if (!m_letti[i]) {
            m_valori[i] = m_indici[i] < 0 ? QVariant() : m_o.Valore(m_riga, m_indici[i]);
            m_letti.set(i);
        }
        return m_valori[i];
    }
    QString Testo(Col c) const { return Valore(c).toString(); }

private:
    const TabellaOrigine &m_o;
    std::array<int, size_t(Col::Numero)> m_indici{};
    int m_riga = -1;
    mutable std::array<QVariant, size_t(Col::Numero)> m_valori;
    mutable std::bitset<size_t(Col::Numero)> m_letti;
};

// The generic rule: every field with a former name takes the source column of that name.
void CopiaCampiOrigine(const Sorgente &o, const Struttura &s, const QList<int> &fonti, Riga &riga)
{
    const TabellaOrigine &origine = o.Tabella();
    const int r = o.RigaCorrente();
    for (int k = 0; k < fonti.size(); ++k) {
        const int i = fonti.at(k);
        if (i < 0)
            continue;
        const tg::ColonnaTabella &f = s.info->colonne.at(size_t(k));
        const QVariant v = origine.Valore(r, i);
        // A null source leaves the field unset, so the table's default stands.
        if (v.isNull())
            continue;
        const TabellaOrigine::Colonna &c = origine.Colonne().at(i);
        const bool testo = c.tipo == Tipo::Testo || c.tipo == Tipo::Memo;
        // A one-character text is a flag: S gives true, anything else false. This case must
        // precede Converti, which accepts only real booleans and would leave the field unset.
        if (f.tipo == TipiCampo::Boolean && c.tipo == Tipo::Testo && c.larghezza == 1) {
            riga.Imposta(k, v.toString() == QLatin1String("S"));
        } else if (f.tipo == TipiCampo::Boolean && c.tipo == Tipo::Intero16) {
            riga.Imposta(k, v.toLongLong() != 0);
        } else if ((f.tipo == TipiCampo::Text || f.tipo == TipiCampo::Memo) && testo) {
            const QString t = v.toString();
            // Text is cut to the field: 50 characters for a field of 40 keep the first 40, so the
            // row is not refused for them. A size of 0 means no cut.
            riga.Imposta(k, f.tipo == TipiCampo::Text && f.dimensione > 0 ? t.left(f.dimensione) : t);
        } else if (const std::optional<QVariant> convertito = Converti(v, f.tipo)) {
            riga.Imposta(k, *convertito);
        }
    }
}

QString Sigla(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}

// Programmi from PRO0.
void ConvertiProgramma(const Sorgente &o, Riga &riga)
{
    // Replaces whatever the generic copy put in these two fields. CODPR1 ABC with CODPR2 VN gives
    // ABC-VN and ContrattoAgente true; with XP it gives ABC-XP and false.
    const QString versione = o.Testo(Col::CODPR2);
    riga.Imposta(QStringLiteral("SiglaProgramma"), ComponiSigla(o.Testo(Col::CODPR1), versione));
    riga.Imposta(QStringLiteral("ContrattoAgente"), versione == QLatin1String("VN"));
}

// Rubrica from CLI0.
void ConvertiCliente(const Sorgente &o, Riga &riga)
{
    // Without a company name the person's is used, Cogn first; the outer trim removes the joining
    // space when either part is empty.
    if (riga.Valore(QStringLiteral("RagioneSociale")).toString().trimmed().isEmpty())
        riga.Imposta(QStringLiteral("RagioneSociale"),
                     (o.Testo(Col::Cogn).trimmed() + QLatin1Char(' ') + o.Testo(Col::Nome).trimmed()).trimmed());
    const QString partitaIva = o.Testo(Col::PARIVA);
    // Sixteen characters is the length of an Italian personal tax code, while a VAT number has
    // eleven digits.
    if (partitaIva.trimmed().size() == 16)
        riga.Imposta(QStringLiteral("CodiceFiscale"), partitaIva);
    // Computed last, since it needs RagioneSociale in its final form, copied or composed above.
    riga.Imposta(
        QStringLiteral("ChiaveRicerca"),
        tqGestioneStringhe::NormalizzaTesto(riga.Valore(QStringLiteral("RagioneSociale")).toString(), true).left(40));
}

// Abbonamenti from LIC0.
void ConvertiLicenza(const Sorgente &o, Riga &riga)
{
    // Composed by the same rule as SiglaProgramma, so that equal codes in PRO0 and LIC0 give equal
    // text in Programmi and Abbonamenti.
    riga.Imposta(QStringLiteral("codSiglaProgramma"),
                 ComponiSigla(Sigla(o.Valore(Col::COPRO1)), Sigla(o.Valore(Col::COPRO2))));
    // The source notes go before the text already copied into Note: A, null and C give "A C". The
    // final trim removes spaces left by empty ends.
    QString note = o.Testo(Col::NOTEL1).trimmed();
    const QVariant &nota2 = o.Valore(Col::NOTEL2);
    if (!nota2.isNull())
        note += QLatin1Char(' ') + nota2.toString().trimmed();
    note += QLatin1Char(' ') + riga.Valore(QStringLiteral("Note")).toString();
    riga.Imposta(QStringLiteral("Note"), note.trimmed());
    // An end date on day 17 of any month is replaced by null; one on day 16 or 18 is kept.
    const QDate fine = riga.Valore(QStringLiteral("DataFineAssistenza")).toDate();
    if (fine.isValid() && fine.day() == 17)
        riga.Imposta(QStringLiteral("DataFineAssistenza"), QVariant());
}

// A target table and the columns of it that the side rows fill, found once.
struct Laterale
{
    Laterale(tg::Connessione &db, const QString &tabella, std::initializer_list<const char *> nomi)
        : s(LeggiStruttura(db, tabella))
    {
        // A name the table lacks gives -1, which Riga::Imposta ignores. The order must match the
        // Campo enums, with IDRubrica at place 0.
        for (const char *n : nomi)
            campi << s.Indice(QString::fromLatin1(n));
    }
    Struttura s;
    QList<int> campi; // in the order named
};

// The side rows of a customer: persons, addresses, invoicing block.
struct Laterali
{
    explicit Laterali(tg::Connessione &db)
        : persone(db, QStringLiteral("RubricaPersone"), {"IDRubrica", "Tipo", "Cognome", "Nome"}),
          sedi(db, QStringLiteral("RubricaSedi"),
               {"IDRubrica", "TipoSede", "Indirizzo", "CAP", "Comune", "Provincia", "Telefono", "Fax",
                "RecapitoPostale"}),
          varie(db, QStringLiteral("RubricaVarie"), {"IDRubrica", "BloccaFatturazione"})
    {
    }
    Laterale persone, sedi, varie;
};

// Fields of the side rows, by their place in Laterale::campi.
enum CampoPersona { PersonaId, PersonaTipo, PersonaCognome, PersonaNome };
enum CampoSede {
    SedeId,
    SedeTipo,
    SedeIndirizzo,
    SedeCap,
    SedeComune,
    SedeProvincia,
    SedeTelefono,
    SedeFax,
    SedeRecapito
};
enum CampoVarie { VarieId, VarieBlocca };

// Writes the rows that hang on a customer, each only when its leading source column is filled.
// When it throws, some of them may already be stored; the caller removes them together with the
// customer.
void AggiungiLaterali(const Sorgente &o, qint64 idRubrica, tg::Connessione &db, const Laterali &l)
{
    const auto inserisci = [&](const Laterale &t, std::initializer_list<std::pair<int, QVariant>> campi) {
        Riga riga(t.s);
        riga.Imposta(t.campi.at(0), idRubrica);
        for (const auto &[campo, valore] : campi)
            riga.Imposta(t.campi.at(campo), valore);
        if (const QString e = riga.Eccedenza(); !e.isEmpty())
            throw Errore(tg::ErroriDati::CampoTroppoPiccolo, e, Origine);
        riga.Inserisci(db);
    };
    const QString cognome = o.Testo(Col::Cogn);
    if (!cognome.trimmed().isEmpty())
        inserisci(l.persone, {{PersonaCognome, cognome.left(24)}, {PersonaNome, o.Testo(Col::Nome).left(20)}});
    const QString esatt = o.Testo(Col::ESATT);
    if (!esatt.trimmed().isEmpty()) {
        // The last space within the first 24 characters parts surname from name. "ALFA BETA GAMMA"
        // has it at index 9, so p is 10: left(9) gives "ALFA BETA" and mid(10, 20) gives "GAMMA".
        const qsizetype spazio = esatt.left(24).lastIndexOf(QLatin1Char(' '));
        const qsizetype p = spazio < 0 ? 24 : spazio + 1; // 1-based, as the rule counts
        inserisci(l.persone, {{PersonaTipo, 1}, {PersonaCognome, esatt.left(p - 1)}, {PersonaNome, esatt.mid(p, 20)}});
    }
    const QString indir = o.Testo(Col::INDIR);
    if (!indir.trimmed().isEmpty()) {
        // One prefix serves both numbers: 02 and 1234567 give 021234567, cut at 12 characters.
        const QString prefisso = o.Testo(Col::Pref).trimmed();
        // The further addresses count only under a filled main one. RecapitoPostale goes to the
        // third address when there is one, otherwise to the main.
        const bool terzo = !o.Testo(Col::INDIR3).trimmed().isEmpty();
        inserisci(l.sedi, {{SedeIndirizzo, indir.left(35)},
                           {SedeCap, o.Testo(Col::CAP)},
                           {SedeComune, o.Testo(Col::COMUNE)},
                           {SedeProvincia, o.Testo(Col::PROV)},
                           {SedeTelefono, (prefisso + o.Testo(Col::TEL).trimmed()).left(12)},
                           {SedeFax, (prefisso + o.Testo(Col::FAX).trimmed()).left(12)},
                           {SedeRecapito, !terzo}});
        if (!o.Testo(Col::INDIR2).trimmed().isEmpty())
            inserisci(l.sedi, {{SedeTipo, 2},
                               {SedeIndirizzo, o.Testo(Col::INDIR2)},
                               {SedeCap, o.Testo(Col::CAP2)},
                               {SedeComune, o.Testo(Col::COMUNE2)},
                               {SedeProvincia, o.Testo(Col::PROV2)}});
        if (terzo)
            inserisci(l.sedi, {{SedeTipo, 2},
                               {SedeIndirizzo, o.Testo(Col::INDIR3).left(35)},
                               {SedeCap, o.Testo(Col::CAP3)},
                               {SedeComune, o.Testo(Col::COMUNE3)},
                               {SedeProvincia, o.Testo(Col::PROV3)},
                               {SedeRecapito, true}});
    }
    if (o.Testo(Col::SOSPESO) == QLatin1String("S"))
        inserisci(l.varie, {{VarieBlocca, true}});
}

// How a refused row is named in the list.
QString NomeRiga(const QString &tabella, const Riga &riga, int r)
{
    // r counts from 0, the message from 1. The values shown are those after conversion.
    if (tabella == QLatin1String("PRO0"))
        return QStringLiteral("riga %1 (programma %2)")
            .arg(r + 1)
            .arg(riga.Valore(QStringLiteral("SiglaProgramma")).toString());
    // The two texts go in one arg call, which fills both marks at once; with chained calls a "%3"
    // inside the customer's code would be taken for a mark.
    if (tabella == QLatin1String("CLI0"))
        return QStringLiteral("riga %1 (cliente %2 - %3)")
            .arg(r + 1)
            .arg(riga.Valore(QStringLiteral("Codice")).toString(),
                 riga.Valore(QStringLiteral("RagioneSociale")).toString());
    return QStringLiteral("riga %1 (licenza %2 del cliente %3)")
        .arg(r + 1)
        .arg(riga.Valore(QStringLiteral("codSiglaProgramma")).toString(),
             riga.Valore(QStringLiteral("codRubrica")).toString());
}

} // namespace

// Only XP and VN become part of the code: ABC with XP gives ABC-XP, ABC with 01 gives ABC. The
// comparison is exact, so lower-case xp is not recognised.
QString ComponiSigla(const QString &codice, const QString &versione)
{
    if (versione == QLatin1String("XP") || versione == QLatin1String("VN"))
        return codice + QLatin1Char('-') + versione;
    return codice;
}

// The match is exact; an empty answer means an unknown table, which ImportaTabellaDbf turns into
// an error before writing anything.
QString TabellaDestinazione(const QString &tabella)
{
    if (tabella == QLatin1String("PRO0"))
        return QStringLiteral("Programmi");
    if (tabella == QLatin1String("CLI0"))
        return QStringLiteral("Rubrica");
    if (tabella == QLatin1String("LIC0"))
        return QStringLiteral("Abbonamenti");
    return QString();
}

QString MessaggioDanneggiato(const QString &tabella)
{
    return QStringLiteral("Errore nella lettura di ") + tabella +
           QStringLiteral(", il file è danneggiato, l'importazione dati non è completa!");
}

// Imports one source table and returns the counts and the refused rows, which stop neither the
// import nor the commit. Customers skipped for their code count as read but are not listed: 10
// read, 1 skipped and 2 refused leave 7 imported.
Esito ImportaTabellaDbf(const QString &tabella, const TabellaOrigine &origine, tg::Connessione &db,
                        const Avanzamento &avanzamento)
{
    const QString destinazione = TabellaDestinazione(tabella);
    if (destinazione.isEmpty())
        throw Errore(CodiciErrore::ArgomentoNonValido, QStringLiteral("Tabella %1 sconosciuta.").arg(tabella), Origine);
    const Struttura s = LeggiStruttura(db, destinazione);
    const bool clienti = tabella == QLatin1String("CLI0");
    std::unique_ptr<Laterali> laterali;
    if (clienti)
        laterali = std::make_unique<Laterali>(db);
    Esito esito;
    const QList<int> fonti = ColonneOrigine(origine, s);
    Sorgente sorgente(origine);
    const int totale = origine.NumeroRighe();
    // Taken before opening, so that a failure unwinds just what was begun from here on, even
    // inside a caller's transaction.
    const int livello = db.LivelloTransazione();
    db.IniziaTransazione();
    try {
        for (int r = 0; r < totale; ++r) {
            ++esito.lette;
            if (avanzamento)
                avanzamento(esito.lette, totale);
            sorgente.Riga(r);
            // A customer for whose code CifreIniziali gives 0 is passed over without a message.
            if (clienti && tqGestioneStringhe::CifreIniziali(sorgente.Testo(Col::CodCli)) == 0)
                continue;
            Riga riga(s);
            CopiaCampiOrigine(sorgente, s, fonti, riga);
            if (tabella == QLatin1String("PRO0"))
                ConvertiProgramma(sorgente, riga);
            else if (clienti)
                ConvertiCliente(sorgente, riga);
            else
                ConvertiLicenza(sorgente, riga);
            // Tested after the fixed conversions, since these can set texts that the generic copy
            // has not cut, such as a composed RagioneSociale.
            if (const QString e = riga.Eccedenza(); !e.isEmpty()) {
                esito.rifiutate << QStringLiteral(" - ") + NomeRiga(tabella, riga, r) + QStringLiteral(": ") + e;
                continue;
            }
            // The row and its side rows stand or fall together: side rows
            // that fail take the customer (and what was added) away again.
            try {
                riga.Inserisci(db);
            } catch (const Errore &e) {
                esito.rifiutate << QStringLiteral(" - ") + NomeRiga(tabella, riga, r) + QStringLiteral(": ") +
                                       e.Descrizione();
                continue;
            }
            if (clienti) {
                // Must be read before the side rows go in, as each INSERT changes the last row id.
                const qint64 id = sqlite3_last_insert_rowid(db.Handle());
                try {
                    AggiungiLaterali(sorgente, id, db, *laterali);
                } catch (const Errore &e) {
                    // A source that cannot be read is not this customer's fault: the error goes on
                    // to the outer handler, which undoes the whole table.
                    if (e.Numero() == CodiciErrore::FormatoNonRiconosciuto)
                        throw;
                    // The transaction also holds the good rows stored earlier, so rolling it back
                    // would lose them; this customer's rows are deleted by id instead, side tables
                    // first.
                    for (const char *t : {"RubricaPersone", "RubricaSedi", "RubricaVarie"})
                        db.Esegui(QStringLiteral("DELETE FROM %1 WHERE IDRubrica = ?").arg(QLatin1String(t)), {id});
                    db.Esegui(QStringLiteral("DELETE FROM Rubrica WHERE ID = ?"), {id});
                    esito.rifiutate << QStringLiteral(" - ") + NomeRiga(tabella, riga, r) + QStringLiteral(": ") +
                                           e.Descrizione();
                    continue;
                }
            }
            ++esito.importate;
        }
    } catch (const Errore &e) {
        while (db.LivelloTransazione() > livello)
            db.AnnullaTransazione();
        // A source that cannot be read is reported under the table's name, with the first error's
        // description passed along; other errors go on unchanged.
        if (e.Numero() == CodiciErrore::FormatoNonRiconosciuto)
            throw Errore(CodiciErrore::FormatoNonRiconosciuto, MessaggioDanneggiato(tabella), e.Descrizione());
        throw;
    }
    db.ConfermaTransazione();
    return esito;
}

} // namespace mImportazione
