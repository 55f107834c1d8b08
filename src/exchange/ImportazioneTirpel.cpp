/*
 * Replaces a company's address book, invoices and collections with those of an older program, read
 * from an Access archive or, for the clients alone, from a DBF table. The functions that take a
 * file or folder open the sources and pass them to their overloads or to ImportaArchivio, which
 * work on any TabellaOrigine inside InTransazione. RegoleTirpel interprets the raw values, and
 * Inserimento writes the resulting rows. Clients go in first, then invoices, then the collections
 * and charges that need the invoices' new IDs. ImportaRagioniSociali stands apart: it renames
 * existing clients and empties nothing.
 */
#include "exchange/ImportazioneTirpel.h"

#include "common/Connessione.h"
#include "common/Currency.h"
#include "common/Errore.h"
#include "common/tqGestioneStringhe.h"
#include "common/tqSistema.h"
#include "exchange/RegoleTirpel.h"
#include "exchange/TabellaDbf.h"
#include "exchange/TabellaJet.h"
#include "exchange/TabellaOrigine.h"

#include <QDateTime>
#include <QHash>

#include <sqlite3.h>

namespace tg = tqGestioneTabelle;
using namespace RegoleTirpel;

namespace ImportazioneTirpel {

namespace {

const QString Origine = QStringLiteral("ImportazioneTirpel");

void Passo(const Avanzamento &avanzamento, const char *testo)
{
    if (avanzamento)
        avanzamento(QString::fromUtf8(testo));
}

// Turns a null string into an empty one that is not null, so a field with nothing in it is handed
// on as empty text.
QVariant Testo(const QString &s)
{
    return s.isNull() ? QVariant(QString(QLatin1String(""))) : QVariant(s);
}

// The columns of an old table found once by name; a missing one reads null.
class Colonne
{
public:
    // Positions follow the order of nomi, and the callers read by position: with {"FAT_DAE",
    // "FAT_CLI"}, k = 1 is FAT_CLI. The table is kept by reference and must outlive this object.
    Colonne(const TabellaOrigine &t, std::initializer_list<const char *> nomi) : m_t(t)
    {
        for (const char *n : nomi)
            m_indici.push_back(t.IndiceColonna(QString::fromLatin1(n)));
    }
    QVariant Valore(int riga, size_t k) const
    {
        const int i = m_indici.at(k);
        return i < 0 ? QVariant() : m_t.Valore(riga, i);
    }

private:
    const TabellaOrigine &m_t;
    std::vector<int> m_indici;
};

// A prepared insert of named fields into a table: the statement and the
// fields' sizes found once, then one row per call, its values bound. A text
// longer than its field is refused as the old program's database refused
// it, ending the run.
class Inserimento
{
public:
    // A missing table or field throws here, before this object writes a row. The names go into the
    // SQL as they are, so they must be plain identifiers.
    Inserimento(tg::Connessione &db, const QString &tabella, std::initializer_list<const char *> campi) : m_db(db)
    {
        const std::shared_ptr<const tg::InfoTabella> info = db.Tabella(QStringLiteral("main"), tabella);
        if (!info)
            throw Errore(CodiciErrore::ErroreDatabase, QStringLiteral("Tabella %1 mancante.").arg(tabella), Origine);
        QStringList nomi, segni;
        for (const char *campo : campi) {
            const QString nome = QString::fromLatin1(campo);
            const int i = info->Indice(nome);
            if (i < 0)
                throw Errore(CodiciErrore::ErroreDatabase,
                             QStringLiteral("Campo %1 mancante in %2.").arg(nome, tabella), Origine);
            const tg::ColonnaTabella &c = info->colonne.at(size_t(i));
            m_campi.push_back({c.nome, c.tipo == TipiCampo::Text ? c.dimensione : 0});
            nomi << nome;
            segni << QStringLiteral("?");
        }
        m_sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                    .arg(tabella, nomi.join(QStringLiteral(", ")), segni.join(QStringLiteral(", ")));
    }

    // Writes the row (values in the fields' order); returns its ID.
    qint64 Esegui(std::initializer_list<QVariant> valori)
    {
        // The lengths are checked before the statement is touched, so a refused row leaves nothing
        // half bound. With a size of 40, a text of 40 characters passes and one of 41 throws.
        size_t k = 0;
        for (const QVariant &v : valori) {
            const auto &[nome, dimensione] = m_campi.at(k++);
            if (dimensione > 0 && v.typeId() == QMetaType::QString && v.toString().size() > dimensione)
                throw Errore(tg::ErroriDati::CampoTroppoPiccolo,
                             QStringLiteral("valore di %1 più lungo di %2 caratteri").arg(nome).arg(dimensione),
                             Origine);
        }
        sqlite3_stmt *st = m_db.Prepara(m_sql);
        int i = 0;
        for (const QVariant &v : valori)
            tg::ConversioneValori::Lega(st, ++i, v);
        // The result is saved first, then the statement is reset and its values cleared, so it is
        // ready for the next row and no old value carries over, even when Solleva throws.
        const int rc = m_db.Passo(st);
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        if (rc != SQLITE_DONE)
            m_db.Solleva(rc, m_sql);
        return sqlite3_last_insert_rowid(m_db.Handle());
    }

private:
    tg::Connessione &m_db;
    QString m_sql;
    std::vector<std::pair<QString, int>> m_campi; // name, size of a text field (0: no limit)
};

void Svuota(tg::Connessione &db, const QStringList &tabelle)
{
    for (const QString &t : tabelle)
        db.Esegui(QStringLiteral("DELETE FROM %1").arg(t));
}

// A client row becomes one Rubrica row, any number of RubricaPersone rows and at most one
// RubricaSedi row, tied together by the ID the first insert returns. A row for which ClienteDaRiga
// gives no client is skipped and not counted.
void Clienti(tg::Connessione &db, const TabellaOrigine &t, Edizione edizione, Esito &esito)
{
    Inserimento rubrica(db, QStringLiteral("Rubrica"),
                        {"Codice", "CodiceFiscale", "PartitaIva", "RagioneSociale", "ChiaveRicerca"});
    Inserimento persona(db, QStringLiteral("RubricaPersone"), {"IDRubrica", "Tipo", "Cognome", "Nome"});
    Inserimento sede(db, QStringLiteral("RubricaSedi"),
                     {"IDRubrica", "Indirizzo", "CAP", "Comune", "Provincia", "Telefono", "Fax", "RecapitoPostale"});
    for (int r = 0; r < t.NumeroRighe(); ++r) {
        const std::optional<Cliente> c = ClienteDaRiga(t, r, edizione);
        if (!c)
            continue;
        const qint64 id = rubrica.Esegui(
            {c->codice, Testo(c->codiceFiscale), c->partitaIva, Testo(c->ragioneSociale), Testo(c->chiaveRicerca)});
        for (const Persona &p : c->persone)
            persona.Esegui({id, p.tipo, Testo(p.cognome), Testo(p.nome)});
        if (c->sede) {
            const Sede &s = *c->sede;
            sede.Esegui({id, Testo(s.indirizzo), Testo(s.cap), Testo(s.comune), Testo(s.provincia), Testo(s.telefono),
                         Testo(s.fax), s.recapitoPostale});
        }
        ++esito.clienti;
    }
}

// Runs the steps in one transaction; any failure leaves the database as it was.
Esito InTransazione(tg::Connessione &db, const std::function<void(Esito &)> &passi)
{
    Esito esito;
    db.IniziaTransazione();
    try {
        // passi fills esito as it goes; on a failure the counts are lost with the rows. The commit
        // is inside the try too, so a failed commit is also followed by a rollback.
        passi(esito);
        db.ConfermaTransazione();
    } catch (...) {
        db.AnnullaTransazione();
        throw;
    }
    return esito;
}

std::unique_ptr<TabellaJet> TabellaArchivio(const QString &file, const QString &nome)
{
    QString motivo;
    std::unique_ptr<TabellaJet> t = TabellaJet::Apri(file, nome, &motivo);
    if (!t)
        throw Errore(CodiciErrore::FormatoNonRiconosciuto, motivo, Origine);
    return t;
}

// Svuota empties all five, but Clienti writes to the first three; RubricaNote and RubricaVarie get
// no rows from the import.
const QStringList TabelleRubrica = {QStringLiteral("Rubrica"), QStringLiteral("RubricaPersone"),
                                    QStringLiteral("RubricaSedi"), QStringLiteral("RubricaNote"),
                                    QStringLiteral("RubricaVarie")};

} // namespace

Esito ImportaRubricaDos(tg::Connessione &db, const TabellaOrigine &clienti, const Avanzamento &avanzamento)
{
    return InTransazione(db, [&](Esito &esito) {
        Passo(avanzamento, "(azzeramento tabelle esistenti: Rubrica)");
        Svuota(db, TabelleRubrica);
        Passo(avanzamento, "(importazione clienti)");
        Clienti(db, clienti, Edizione::Dos, esito);
    });
}

Esito ImportaArchivio(tg::Connessione &db, const TabellaOrigine &clienti, const TabellaOrigine &fatture,
                      const TabellaOrigine &incassi, const Avanzamento &avanzamento)
{
    // Empties the targets, writes the clients, matches invoices and collections in memory, then
    // writes invoices, collections and charges. As it is one transaction, an error in the last
    // step also brings back the emptied tables.
    return InTransazione(db, [&](Esito &esito) {
        Passo(avanzamento, "(azzeramento tabelle esistenti: Rubrica)");
        Svuota(db, TabelleRubrica);
        Passo(avanzamento, "(azzeramento tabelle esistenti: Fatture Emesse)");
        Svuota(db, {QStringLiteral("FattureEmesse")});
        Passo(avanzamento, "(azzeramento tabelle esistenti: Incassi)");
        Svuota(db, {QStringLiteral("Incassi")});
        Passo(avanzamento, "(azzeramento tabelle esistenti: ImportiDaFatturare)");
        Svuota(db, {QStringLiteral("ImportiDaFatturare")});

        Passo(avanzamento, "(importazione clienti)");
        Clienti(db, clienti, Edizione::Windows, esito);

        // Invoices and collections are read and matched in memory first, so
        // that each invoice is written once, closed or open.
        struct Fattura
        {
            // 0 until the invoice is written, then the new row's ID, which collections and charges
            // refer to.
            qint64 id = 0;
            qint64 cliente = 0;
            qint64 numero = 0;
            QDate data;
            ImportiFattura importi;
            bool esportata = false;
            QList<Currency> incassi;
        };
        struct Incasso
        {
            // Position in elenco, not a database ID: the invoices have none yet when the
            // collections are read.
            qsizetype fattura = 0;
            QVariant data;
            Currency importo;
            int tipo = 0;
            QString descrizione;
            bool esportato = false;
        };
        const Colonne f(fatture, {"FAT_DAE", "FAT_CLI", "FAT_NUM", "FAT_IMP", "FAT_IVA", "FAT_ESP"});
        QList<Fattura> elenco;
        elenco.reserve(fatture.NumeroRighe());
        IndiceFatture indice;
        for (int r = 0; r < fatture.NumeroRighe(); ++r) {
            Fattura x;
            x.data = f.Valore(r, 0).toDate();
            PeriodoAddebito(x.data); // refuses an invoice without a date before anything is written
            x.cliente = ValoreNumerico(f.Valore(r, 1));
            x.numero = ValoreNumerico(f.Valore(r, 2));
            x.importi = Importi(f.Valore(r, 3), f.Valore(r, 4));
            x.esportata = f.Valore(r, 5).toString() == QLatin1String("S");
            // elenco.size() before the append is the position x is about to get: 0 for the first
            // invoice. It must be registered before x is moved away.
            indice.Aggiungi(elenco.size(), x.numero, x.data);
            elenco.append(std::move(x));
        }

        const Colonne c(incassi, {"INC_NUM", "INC_ANN", "INC_DAI", "INC_INC", "INC_TIN", "INC_DES", "INC_ESP"});
        QList<Incasso> daScrivere;
        daScrivere.reserve(incassi.NumeroRighe());
        for (int r = 0; r < incassi.NumeroRighe(); ++r) {
            const QVariant numero = c.Valore(r, 0);
            const QVariant anno = c.Valore(r, 1);
            const QDate data = c.Valore(r, 2).toDate();
            // The match goes by number and year. A collection without an invoice is counted, one
            // with an ambiguous match is listed by number, year and date; neither is written.
            const IndiceFatture::Abbinamento a = indice.Cerca(numero, anno);
            if (a.esito == IndiceFatture::Esito::Nessuna) {
                ++esito.incassiSenzaFattura;
                continue;
            }
            if (a.esito == IndiceFatture::Esito::Ambigua) {
                esito.incassiAmbigui << QStringLiteral("n. %1/%2 del %3")
                                            .arg(numero.toString().trimmed(), anno.toString().trimmed(),
                                                 data.toString(QStringLiteral("dd/MM/yyyy")));
                continue;
            }
            Incasso x;
            // idFattura gives back the position registered through indice.Aggiungi, hence its use
            // as an index into elenco.
            x.fattura = qsizetype(a.idFattura);
            // A missing or invalid date is passed on as null and the collection is still imported.
            x.data = data.isValid() ? QVariant(data) : QVariant();
            x.importo = Importi(c.Valore(r, 3), QVariant()).importo;
            x.tipo = TipoIncasso(c.Valore(r, 4));
            // Kinds up to 255 pass. The message adds 10 to the value, so 256 is reported as 266.
            if (x.tipo > 255) // the kind is a byte
                throw Errore(tg::ErroriDati::CampoTroppoPiccolo,
                             QStringLiteral("Tipo di incasso non valido: %1").arg(x.tipo + 10), Origine);
            x.descrizione = c.Valore(r, 5).toString();
            x.esportato = c.Valore(r, 6).toString() == QLatin1String("S");
            elenco[x.fattura].incassi << x.importo;
            daScrivere.append(std::move(x));
        }

        Passo(avanzamento, "(importazione fatture)");
        Inserimento fattura(db, QStringLiteral("FattureEmesse"),
                            {"codRubrica", "NumeroDocumento", "DataDocumento", "Importo", "Imponibile", "Iva",
                             "Esportato", "SegnoMovimento", "Sezionale", "PartitaChiusa"});
        for (Fattura &x : elenco) {
            // The values must follow the field list above. codRubrica gets the client code from
            // FAT_CLI, not the ID of the client's new row; 1 and 0 are SegnoMovimento and
            // Sezionale. The returned ID is stored for the two loops below.
            x.id = fattura.Esegui({x.cliente, x.numero, x.data, x.importi.importo.comeVariant(),
                                   x.importi.imponibile.comeVariant(), x.importi.iva.comeVariant(), x.esportata, 1, 0,
                                   PartitaChiusa(x.importi.importo, x.incassi)});
            ++esito.fatture;
        }

        Passo(avanzamento, "(importazione incassi)");
        Inserimento incasso(
            db, QStringLiteral("Incassi"),
            {"IDFatturaEmessa", "DataIncasso", "Importo", "TipoIncasso", "Note", "DataSistema", "Esportato"});
        const QDateTime adesso = QDateTime::currentDateTime();
        for (const Incasso &x : std::as_const(daScrivere)) {
            // The position is exchanged here for the ID the invoice received, which is why the
            // invoices must be written first.
            incasso.Esegui({elenco.at(x.fattura).id, x.data, x.importo.comeVariant(), x.tipo, Testo(x.descrizione),
                            adesso, x.esportato});
            ++esito.incassi;
        }

        // Closed invoices were written closed: collected exactly.
        Passo(avanzamento, "(settaggio flag partita chiusa in fatture)");

        Passo(avanzamento, "(generazione record in Importi da Fatturare)");
        Inserimento addebito(db, QStringLiteral("ImportiDaFatturare"),
                             {"IDFatturaEmessa", "codRubrica", "Importo", "RigaInFattura", "AliquotaIva",
                              "InizioPeriodo", "FinePeriodo", "TipoServizio"});
        const QVariant riga = QStringLiteral("Dettaglio non disponibile");
        // The same rate for every charge row; the VAT amount of the invoice does not enter into
        // it.
        const QVariant aliquota = Currency::daUnita(20).comeVariant();
        for (const Fattura &x : std::as_const(elenco)) {
            // One charge row per invoice, for its whole taxable amount. The period and the kind of
            // service come from the invoice date, which already passed the same call during the
            // reading.
            const Periodo p = PeriodoAddebito(x.data);
            addebito.Esegui({x.id, x.cliente, x.importi.imponibile.comeVariant(), riga, aliquota, p.inizio, p.fine,
                             p.tipoServizio});
        }
    });
}

// Updates existing clients and adds none: a code missing from Rubrica changes no row, and codes of
// zero or less are skipped. The result sums what db.Esegui returns for each update.
int ImportaRagioniSociali(tg::Connessione &db, const TabellaOrigine &clienti)
{
    int rinominati = 0;
    InTransazione(db, [&](Esito &) {
        for (int r = 0; r < clienti.NumeroRighe(); ++r) {
            const qint64 codice = ValoreNumerico(clienti.Valore(r, QStringLiteral("CLI_COD")));
            if (codice <= 0)
                continue;
            // Joined with a space and cut to 60 characters: 40 + 1 + 30 = 71 loses the last 11.
            // The search key is made from the name already cut, then normalised and limited to 40.
            const QString nome = (clienti.Valore(r, QStringLiteral("CLI_RAG")).toString() + QLatin1Char(' ') +
                                  clienti.Valore(r, QStringLiteral("CLI_NOM")).toString())
                                     .left(60);
            rinominati += db.Esegui(QStringLiteral("UPDATE Rubrica SET RagioneSociale = ?, ChiaveRicerca = ?, "
                                                   "Esportato = 0 WHERE Codice = ?"),
                                    {nome, tqGestioneStringhe::NormalizzaTesto(nome, true).left(40), codice});
        }
    });
    return rinominati;
}

Esito ImportaArchivioTirpel(tg::Connessione &db, const QString &fileArchivio, const QString &codice,
                            const Avanzamento &avanzamento)
{
    // The three tables in one reading, each whole, before the company is touched.
    QString motivo;
    // codice completes the table names: "02" gives TIRVO02, TVFAT02 and TVINC02. The order
    // matters, since t[0], t[1] and t[2] are passed on as clients, invoices and collections.
    const std::vector<std::unique_ptr<TabellaJet>> t = TabellaJet::Apri(
        fileArchivio,
        {QStringLiteral("TIRVO") + codice, QStringLiteral("TVFAT") + codice, QStringLiteral("TVINC") + codice},
        &motivo);
    if (t.size() != 3)
        throw Errore(CodiciErrore::FormatoNonRiconosciuto, motivo, Origine);
    return ImportaArchivio(db, *t[0], *t[1], *t[2], avanzamento);
}

Esito ImportaRubricaDos(tg::Connessione &db, const QString &cartella, const QString &codice,
                        const Avanzamento &avanzamento)
{
    QString motivo;
    // Opened before the overload starts its transaction, so a table that cannot be opened throws
    // before the address book is emptied.
    const std::unique_ptr<TabellaDbf> clienti =
        TabellaDbf::ApriInCartella(cartella, QStringLiteral("TIRVO") + codice, &motivo);
    if (!clienti)
        throw Errore(CodiciErrore::FormatoNonRiconosciuto, motivo, Origine);
    return ImportaRubricaDos(db, *clienti, avanzamento);
}

int ImportaRagioniSociali(tg::Connessione &db, const QString &fileArchivio)
{
    // The table name is fixed, with no code to choose another. The temporary pointer lives until
    // the end of the full expression, so the table stays valid for the whole call.
    return ImportaRagioniSociali(db, *TabellaArchivio(fileArchivio, QStringLiteral("TIRVO02")));
}

} // namespace ImportazioneTirpel
