#include "exchange/ImportazioneTirpel.h"

#include "common/Connessione.h"
#include "common/Currency.h"
#include "common/Errore.h"
#include "common/tqGestioneStringhe.h"
#include "common/tqSistema.h"
#include "exchange/RegoleTirpel.h"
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

QVariant Testo(const QString &s)
{
    return s.isNull() ? QVariant(QString(QLatin1String(""))) : QVariant(s);
}

// Writes a row of the named fields (bound values); a text longer than its
// field is refused as the old program's database refused it, ending the run.
// Returns the row's ID.
qint64 Inserisci(tg::Connessione &db, const QString &tabella, const QList<std::pair<const char *, QVariant>> &campi)
{
    const std::shared_ptr<const tg::InfoTabella> info = db.Tabella(QStringLiteral("main"), tabella);
    if (!info)
        throw Errore(CodiciErrore::ErroreDatabase, QStringLiteral("Tabella %1 mancante.").arg(tabella), Origine);
    QStringList nomi, segni;
    QVariantList valori;
    for (const auto &[campo, valore] : campi) {
        const QString nome = QString::fromLatin1(campo);
        const int i = info->Indice(nome);
        if (i < 0)
            throw Errore(CodiciErrore::ErroreDatabase, QStringLiteral("Campo %1 mancante in %2.").arg(nome, tabella),
                         Origine);
        const tg::ColonnaTabella &c = info->colonne.at(size_t(i));
        if (c.tipo == TipiCampo::Text && c.dimensione > 0 && valore.typeId() == QMetaType::QString &&
            valore.toString().size() > c.dimensione)
            throw Errore(tg::ErroriDati::CampoTroppoPiccolo,
                         QStringLiteral("valore di %1 più lungo di %2 caratteri").arg(c.nome).arg(c.dimensione),
                         Origine);
        nomi << nome;
        segni << QStringLiteral("?");
        valori << valore;
    }
    db.Esegui(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(tabella, nomi.join(QStringLiteral(", ")), segni.join(QStringLiteral(", "))),
              valori);
    return sqlite3_last_insert_rowid(db.Handle());
}

void Svuota(tg::Connessione &db, const QStringList &tabelle)
{
    for (const QString &t : tabelle)
        db.Esegui(QStringLiteral("DELETE FROM %1").arg(t));
}

void Clienti(tg::Connessione &db, const TabellaOrigine &t, Edizione edizione, Esito &esito)
{
    for (int r = 0; r < t.NumeroRighe(); ++r) {
        const std::optional<Cliente> c = ClienteDaRiga(t, r, edizione);
        if (!c)
            continue;
        const qint64 id = Inserisci(db, QStringLiteral("Rubrica"),
                                    {{"Codice", c->codice},
                                     {"CodiceFiscale", Testo(c->codiceFiscale)},
                                     {"PartitaIva", c->partitaIva},
                                     {"RagioneSociale", Testo(c->ragioneSociale)},
                                     {"ChiaveRicerca", Testo(c->chiaveRicerca)}});
        for (const Persona &p : c->persone)
            Inserisci(db, QStringLiteral("RubricaPersone"),
                      {{"IDRubrica", id}, {"Tipo", p.tipo}, {"Cognome", Testo(p.cognome)}, {"Nome", Testo(p.nome)}});
        if (c->sede) {
            const Sede &s = *c->sede;
            Inserisci(db, QStringLiteral("RubricaSedi"),
                      {{"IDRubrica", id},
                       {"Indirizzo", Testo(s.indirizzo)},
                       {"CAP", Testo(s.cap)},
                       {"Comune", Testo(s.comune)},
                       {"Provincia", Testo(s.provincia)},
                       {"Telefono", Testo(s.telefono)},
                       {"Fax", Testo(s.fax)},
                       {"RecapitoPostale", s.recapitoPostale}});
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
        passi(esito);
        db.ConfermaTransazione();
    } catch (...) {
        db.AnnullaTransazione();
        throw;
    }
    return esito;
}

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

        // Invoices: kept in memory for their collections and charge rows.
        struct Fattura
        {
            qint64 id;
            qint64 cliente;
            QDate data;
            ImportiFattura importi;
            QList<Currency> incassi;
        };
        QList<Fattura> elenco;
        QHash<qint64, qsizetype> perId;
        IndiceFatture indice;
        Passo(avanzamento, "(importazione fatture)");
        for (int r = 0; r < fatture.NumeroRighe(); ++r) {
            const QDate data = fatture.Valore(r, QStringLiteral("FAT_DAE")).toDate();
            PeriodoAddebito(data); // refuses an invoice without a date before anything is written
            const qint64 cliente = ValoreNumerico(fatture.Valore(r, QStringLiteral("FAT_CLI")));
            const qint64 numero = ValoreNumerico(fatture.Valore(r, QStringLiteral("FAT_NUM")));
            const ImportiFattura importi =
                Importi(fatture.Valore(r, QStringLiteral("FAT_IMP")), fatture.Valore(r, QStringLiteral("FAT_IVA")));
            const bool esportata = fatture.Valore(r, QStringLiteral("FAT_ESP")).toString() == QLatin1String("S");
            db.Esegui(QStringLiteral("INSERT INTO FattureEmesse (codRubrica, NumeroDocumento, DataDocumento, Importo, "
                                     "Imponibile, Iva, Esportato, SegnoMovimento, Sezionale) "
                                     "VALUES (?, ?, ?, ?, ?, ?, ?, 1, 0)"),
                      {cliente, numero, data, importi.importo.comeVariant(), importi.imponibile.comeVariant(),
                       importi.iva.comeVariant(), esportata});
            const qint64 id = sqlite3_last_insert_rowid(db.Handle());
            perId.insert(id, elenco.size());
            elenco.append(Fattura{id, cliente, data, importi, {}});
            indice.Aggiungi(id, numero, data);
            ++esito.fatture;
        }

        Passo(avanzamento, "(importazione incassi)");
        const QDateTime adesso = QDateTime::currentDateTime();
        for (int r = 0; r < incassi.NumeroRighe(); ++r) {
            const QVariant numero = incassi.Valore(r, QStringLiteral("INC_NUM"));
            const QVariant anno = incassi.Valore(r, QStringLiteral("INC_ANN"));
            const QDate data = incassi.Valore(r, QStringLiteral("INC_DAI")).toDate();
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
            const QVariant grezzo = incassi.Valore(r, QStringLiteral("INC_INC"));
            const Currency importo = Importi(grezzo, QVariant()).importo;
            const int tipo = TipoIncasso(incassi.Valore(r, QStringLiteral("INC_TIN")));
            if (tipo > 255) // the kind is a byte
                throw Errore(tg::ErroriDati::CampoTroppoPiccolo,
                             QStringLiteral("Tipo di incasso non valido: %1").arg(tipo + 10), Origine);
            const bool esportato = incassi.Valore(r, QStringLiteral("INC_ESP")).toString() == QLatin1String("S");
            const QString descrizione = incassi.Valore(r, QStringLiteral("INC_DES")).toString();
            db.Esegui(QStringLiteral("INSERT INTO Incassi (IDFatturaEmessa, DataIncasso, Importo, TipoIncasso, Note, "
                                     "DataSistema, Esportato) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                      {a.idFattura, data.isValid() ? QVariant(data) : QVariant(), importo.comeVariant(), tipo,
                       Testo(descrizione), adesso, esportato});
            elenco[perId.value(a.idFattura)].incassi << importo;
            ++esito.incassi;
        }

        Passo(avanzamento, "(settaggio flag partita chiusa in fatture)");
        for (const Fattura &f : elenco)
            if (PartitaChiusa(f.importi.importo, f.incassi))
                db.Esegui(QStringLiteral("UPDATE FattureEmesse SET PartitaChiusa = 1 WHERE ID = ?"), {f.id});

        Passo(avanzamento, "(generazione record in Importi da Fatturare)");
        for (const Fattura &f : elenco) {
            const Periodo p = PeriodoAddebito(f.data);
            db.Esegui(QStringLiteral("INSERT INTO ImportiDaFatturare (IDFatturaEmessa, codRubrica, Importo, "
                                     "RigaInFattura, AliquotaIva, InizioPeriodo, FinePeriodo, TipoServizio) "
                                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                      {f.id, f.cliente, f.importi.imponibile.comeVariant(), QStringLiteral("Dettaglio non disponibile"),
                       Currency::daUnita(20).comeVariant(), p.inizio, p.fine, p.tipoServizio});
        }
    });
}

int ImportaRagioniSociali(tg::Connessione &db, const TabellaOrigine &clienti)
{
    int rinominati = 0;
    InTransazione(db, [&](Esito &) {
        for (int r = 0; r < clienti.NumeroRighe(); ++r) {
            const qint64 codice = ValoreNumerico(clienti.Valore(r, QStringLiteral("CLI_COD")));
            if (codice <= 0)
                continue;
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

} // namespace ImportazioneTirpel
