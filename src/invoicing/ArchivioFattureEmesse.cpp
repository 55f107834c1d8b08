#include "invoicing/ArchivioFattureEmesse.h"

#include "common/Connessione.h"
#include "common/Errore.h"
#include "common/FileCondivisi.h"
#include "common/Orologio.h"
#include "common/Percorsi.h"
#include "common/Recordset.h"
#include "common/Transazione.h"
#include "common/tqGestioneStringhe.h"
#include "common/tqSistema.h"
#include "database/CodicePagamento.h"
#include "database/mDittaInLinea.h"
#include "einvoice/LetturaDocumento.h"
#include "invoicing/NumerazioneFattura.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <algorithm>

namespace tg = tqGestioneTabelle;
using tg::Connessione;
using tg::Recordset;

namespace ArchivioFattureEmesse {

const QString MessaggioErrore = QStringLiteral("Errore durante l'elaborazione dei dati!");
const QString MessaggioDocumentoEliminato =
    QStringLiteral("Il documento non esiste più: potrebbe essere stato eliminato da un altro utente.");

namespace {

const QString Origine = QStringLiteral("ArchivioFattureEmesse");
const QString FileOrig = QStringLiteral("FILE_ORIG");
const QString InfoIva = QStringLiteral("TQ_InfoIVA");

// A received e-invoice, signed or not, with its attachments.
constexpr qint64 LimiteFatturaRicevuta = 256LL * 1024 * 1024;

QVariant data(const QDate &d)
{
    return d.isValid() ? QVariant(d) : QVariant();
}

QVariant m(Currency c)
{
    return c.comeVariant();
}

QString codiceIva(const QString &codice)
{
    QString c = codice;
    return tqGestioneStringhe::AllineaCodice(c, 5);
}

// "dd/mm/yyyy" of a line's date column, as a stored date (null when empty or unreadable).
QVariant dataDaTesto(const QString &testo)
{
    const QDate d = QDate::fromString(testo.trimmed(), QStringLiteral("dd/MM/yyyy"));
    return data(d);
}

// The document's TD16 link: series 6 and 11 (first and second numbering).
bool collegaFatturaRicevuta(quint8 nSezionale)
{
    return nSezionale == 6 || nSezionale == 11;
}

QString cartellaReverse()
{
    return tg::Percorso(tg::PercorsoFattureFEReverse);
}

// The "TQ_InfoIVA" texts of a received invoice's VAT figures, rate 1 to 22 in order.
QStringList testiInfoIva(const StatoFattura &stato)
{
    QStringList testi;
    for (int i = 1; i <= 22; ++i) {
        if (stato.aImpostaRicevuta[size_t(i)] > Currency())
            testi << QStringLiteral("Imponibile: ") + stato.aImponibileRicevuto[size_t(i)].formatta() +
                         QStringLiteral(" Iva: ") + QString::number(i) + QStringLiteral("% Imposta: ") +
                         stato.aImpostaRicevuta[size_t(i)].formatta();
    }
    return testi;
}

bool importazioneRicevuta(const StatoFattura &stato)
{
    return std::any_of(stato.aImpostaRicevuta.cbegin(), stato.aImpostaRicevuta.cend(),
                       [](Currency c) { return !c.isZero(); });
}

void aggiungiDatoGestionale(Connessione &db, qint32 idImporto, qint32 idDocumento, const QString &tipo,
                            const QString &testo)
{
    db.Esegui(QStringLiteral("INSERT INTO AltriDatiGestionali (IDImportoDaFatturare, IDFatturaEmessa, TipoDato, "
                             "RiferimentoTesto, RiferimentoNumero, RiferimentoData, FlagElimina) "
                             "VALUES (?, ?, ?, ?, 0, NULL, 0)"),
              {idImporto, idDocumento, tipo, testo});
}

// SalvaDatiFatturaElettronica; for a new document there is no row to look for.
void scriviDatiFatturaElettronica(Connessione &c, qint32 nIDFatturaEmessa, const DatiFatturaElettronicaDocumento &d,
                                  bool lDocumentoNuovo);

// The highest number of each sequence as this connection last saw it, so
// that the number of a new document is checked without reading its whole
// sequence: the card offers the highest number plus one, and a number above
// the highest is free. What is kept holds while nobody else has written the
// file (data_version moves with every commit of another connection), its
// structure is the same (schema_version) and this connection has written
// nothing since the save that brought it up to date (its count of changed
// rows); otherwise it is read again. Only new documents keep it: any other
// write, a failed save included, makes it read again.
class MassimiSequenze
{
public:
    // True when a document of the sequence has that number. Inside the
    // save's transaction, with the file's write lock held.
    bool Occupato(const std::shared_ptr<Connessione> &db, const NumerazioneFattura::Sequenza &s, qint32 nNumero)
    {
        Connessione &c = *db;
        const qint64 versione = c.Valore(QStringLiteral("PRAGMA data_version")).toLongLong();
        const qint64 schema = c.Valore(QStringLiteral("PRAGMA schema_version")).toLongLong();
        const qint64 modifiche = sqlite3_total_changes64(c.Handle());
        const bool stessa =
            !m_connessione.expired() && !m_connessione.owner_before(db) && !db.owner_before(m_connessione);
        if (!stessa || versione != m_versione || schema != m_schema || modifiche != m_modifiche) {
            m_massimi.clear();
            m_connessione = db;
            m_versione = versione;
            m_schema = schema;
            m_modifiche = -1;
        }
        const quint64 k = chiave(s);
        auto it = m_massimi.constFind(k);
        if (it == m_massimi.constEnd())
            it = m_massimi.insert(k, NumerazioneFattura::NumeroMassimo(c, s));
        m_modifiche = modifiche;
        return nNumero <= it.value() && NumerazioneFattura::NumeroOccupato(c, s, nNumero);
    }
    // The new document of that number was committed; nothing else was written
    // since Occupato (other than by the save itself).
    void Salvato(const std::shared_ptr<Connessione> &db, const NumerazioneFattura::Sequenza &s, qint32 nNumero)
    {
        auto it = m_massimi.find(chiave(s));
        if (it == m_massimi.end())
            return;
        it.value() = std::max(it.value(), nNumero);
        m_modifiche = sqlite3_total_changes64(db->Handle());
    }

private:
    static quint64 chiave(const NumerazioneFattura::Sequenza &s)
    {
        return (quint64(quint16(s.nSegno)) << 40) | (quint64(s.nSezionale) << 32) | quint32(s.nAnno);
    }
    std::weak_ptr<Connessione> m_connessione;
    qint64 m_versione = -1;
    qint64 m_schema = -1;
    qint64 m_modifiche = -1;
    QHash<quint64, qint32> m_massimi;
};

MassimiSequenze &massimiSequenze()
{
    thread_local MassimiSequenze m;
    return m;
}

// Removes a file this save copied when the save does not commit.
class CopiaProvvisoria
{
public:
    ~CopiaProvvisoria()
    {
        if (!m_file.isEmpty())
            QFile::remove(m_file);
    }
    void copiato(const QString &file) { m_file = file; }
    void conferma() { m_file.clear(); }

private:
    QString m_file;
};

} // namespace

bool NomeFileSemplice(const QString &cNome)
{
    if (cNome.isEmpty() || cNome == QLatin1String(".") || cNome.contains(QLatin1String("..")))
        return false;
    for (const QChar c : cNome) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') ||
            c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

// ---- Save -------------------------------------------------------------------

EsitoSalvataggio Salva(const std::shared_ptr<Connessione> &db, DocumentoFattura &doc, StatoFattura &stato,
                       bool lInserimentoChiuso)
{
    EsitoSalvataggio esito;
    esito.nNumeroDocumento = doc.nNumeroDocumento;
    if (lInserimentoChiuso) {
        esito.lBloccato = true;
        return esito;
    }

    // Written into a copy: the card keeps its Ids when the save fails.
    DocumentoFattura d = doc;
    const quint8 sezionale = stato.nSezionale;
    const qint16 segno = stato.serie.nSegno;
    const bool td16 = collegaFatturaRicevuta(sezionale);
    const QString nomeRicevuto = LetturaDocumento::NomeFileDaPercorso(stato.cFileFatturaCollegata);
    const NumerazioneFattura::Sequenza sequenza{segno, sezionale, d.dDataDocumento.year()};
    CopiaProvvisoria copia;
    try {
        tg::Transazione t(db);
        Connessione &c = *db;
        const QDateTime inizio = Orologio::Adesso();

        // Header. The number offered on the card is checked again now that
        // nobody else can write: one taken meanwhile moves to the end of its sequence.
        // A new document has nothing stored yet under its Id: the steps that
        // mark, sweep and replace its earlier rows are skipped.
        const bool nuovo = d.nID == 0;
        if (nuovo && massimiSequenze().Occupato(db, sequenza, d.nNumeroDocumento))
            d.nNumeroDocumento = NumerazioneFattura::ProssimoNumero(c, sequenza);
        d.cCodiceIncasso = mDittaInLinea::CalcolaCodiceIncasso(d.dDataDocumento, d.nNumeroDocumento, d.nCodRubrica);
        d.nSezionale = sezionale;
        d.nSegnoMovimento = segno;
        const TotaliDocumento &tot = d.totali;
        const QVariantList valori{d.nCodRubrica,
                                  d.nNumeroDocumento,
                                  data(d.dDataDocumento),
                                  sezionale,
                                  m(tot.nImporto),
                                  m(tot.nImponibile),
                                  m(tot.nIva),
                                  m(tot.nTotaleAltriAddebiti),
                                  m(tot.nCassa1),
                                  m(tot.nCassa2),
                                  m(tot.nImponibileCassa1.arrotondato(2)),
                                  m(tot.nImponibileCassa2.arrotondato(2)),
                                  m(tot.nRitenutaAcconto),
                                  m(tot.nAltraRitenuta),
                                  d.cCodiceIncasso,
                                  segno,
                                  m(d.nImportoScontoCassa)};
        if (d.nID == 0) {
            QVariantList v = valori;
            v << (sezionale >= 6);
            c.Esegui(QStringLiteral("INSERT INTO FattureEmesse (codRubrica, NumeroDocumento, DataDocumento, Sezionale, "
                                    "Importo, Imponibile, Iva, TotaleAltriAddebiti, Cassa1, Cassa2, ImponibileCassa1, "
                                    "ImponibileCassa2, RitenutaAcconto, AltraRitenuta, CodiceIncasso, SegnoMovimento, "
                                    "ImportoScontoCassa, PartitaChiusa) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     v);
            d.nID = qint32(sqlite3_last_insert_rowid(c.Handle()));
        } else {
            QVariantList v = valori;
            v << (sezionale >= 6) << d.nID;
            const int n =
                c.Esegui(QStringLiteral("UPDATE FattureEmesse SET codRubrica = ?, NumeroDocumento = ?, "
                                        "DataDocumento = ?, Sezionale = ?, Importo = ?, Imponibile = ?, Iva = ?, "
                                        "TotaleAltriAddebiti = ?, Cassa1 = ?, Cassa2 = ?, ImponibileCassa1 = ?, "
                                        "ImponibileCassa2 = ?, RitenutaAcconto = ?, AltraRitenuta = ?, "
                                        "CodiceIncasso = ?, SegnoMovimento = ?, ImportoScontoCassa = ?, "
                                        "PartitaChiusa = CASE WHEN ? THEN 1 ELSE PartitaChiusa END WHERE ID = ?"),
                         v);
            if (n == 0)
                throw Errore(tg::ErroriDati::RigaNonTrovata, MessaggioDocumentoEliminato, Origine);
        }
        const qint32 id = d.nID;
        d.lPartitaChiusa = d.lPartitaChiusa || sezionale >= 6;

        // The VAT figures of a received invoice written by an earlier save stay
        // when no invoice was imported into this card.
        QStringList infoIva;
        if (td16) {
            if (importazioneRicevuta(stato)) {
                infoIva = testiInfoIva(stato);
            } else {
                Recordset rs(
                    db,
                    QStringLiteral("SELECT RiferimentoTesto FROM AltriDatiGestionali WHERE IDFatturaEmessa = ? "
                                   "AND TipoDato = ? ORDER BY ID"),
                    {id, InfoIva});
                for (; !rs.Eof(); rs.MoveNext())
                    infoIva << rs[QStringLiteral("RiferimentoTesto")].Testo();
            }
        }

        // Lines: the document's queue rows are marked, each line rewrites its
        // own (or adds one), and the rows still marked are no longer lines.
        if (!nuovo)
            c.Esegui(QStringLiteral("UPDATE ImportiDaFatturare SET FlagElimina = 1 WHERE IDFatturaEmessa = ?"), {id});
        // Lines added by this save: no management data yet.
        std::vector<bool> righeNuove(d.righe.size(), false);
        for (size_t i = 0; i < d.righe.size(); ++i) {
            RigaFattura &r = d.righe[i];
            const QVariantList campi{id,
                                     d.nCodRubrica,
                                     r.cSiglaPrestazione,
                                     codiceIva(r.cSiglaIva),
                                     r.cContoRicavo,
                                     r.cDescrizione,
                                     m(r.nImporto),
                                     m(r.nAliquotaIva),
                                     r.lRichiestaQuantita,
                                     m(Currency::daDouble(r.nQuantita)),
                                     m(r.nImportoUnitario),
                                     r.nTipoAddebito,
                                     qint32(i + 1)};
            if (r.nIdImportoDaFatturare != 0) {
                QVariantList v = campi;
                v << r.nIdImportoDaFatturare;
                const int n = c.Esegui(
                    QStringLiteral("UPDATE ImportiDaFatturare SET IDFatturaEmessa = ?, codRubrica = ?, "
                                   "codSiglaPrestazione = ?, CodSiglaIva = ?, CodPianoDeiConti = ?, RigaInFattura = ?, "
                                   "Importo = ?, AliquotaIva = ?, RichiestaQuantita = ?, Quantita = ?, "
                                   "ImportoUnitario = ?, TipoAddebito = ?, OrdineRighe = ?, FlagElimina = 0 "
                                   "WHERE ID = ?"),
                    v);
                if (n == 0)
                    throw Errore(tg::ErroriDati::RigaNonTrovata,
                                 QStringLiteral("La riga \"%1\" non è più tra gli addebiti.").arg(r.cDescrizione),
                                 Origine);
            } else {
                QVariantList v = campi;
                v << inizio;
                c.Esegui(QStringLiteral("INSERT INTO ImportiDaFatturare (IDFatturaEmessa, codRubrica, "
                                        "codSiglaPrestazione, CodSiglaIva, CodPianoDeiConti, RigaInFattura, Importo, "
                                        "AliquotaIva, RichiestaQuantita, Quantita, ImportoUnitario, TipoAddebito, "
                                        "OrdineRighe, FlagElimina, DataSistema) "
                                        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?)"),
                         v);
                r.nIdImportoDaFatturare = qint32(sqlite3_last_insert_rowid(c.Handle()));
                righeNuove[i] = true;
            }
        }
        // Their management data go with them (relation).
        if (!nuovo)
            c.Esegui(QStringLiteral("DELETE FROM ImportiDaFatturare WHERE FlagElimina AND IDFatturaEmessa = ?"), {id});

        // Management data of the lines: the first row of each line is its own.
        if (!nuovo)
            c.Esegui(QStringLiteral("UPDATE AltriDatiGestionali SET FlagElimina = 1 WHERE IDFatturaEmessa = ?"), {id});
        for (size_t i = 0; i < d.righe.size(); ++i) {
            const RigaFattura &r = d.righe[i];
            if (r.cTipoDato.isEmpty())
                continue;
            const QVariant primo = righeNuove[i]
                                       ? QVariant()
                                       : c.Valore(QStringLiteral("SELECT ID FROM AltriDatiGestionali WHERE "
                                                                 "IDImportoDaFatturare = ? ORDER BY ID LIMIT 1"),
                                                  {r.nIdImportoDaFatturare});
            const QVariantList v{id, r.cTipoDato, r.cRiferimentoTesto, m(r.nRiferimentoNumero),
                                 dataDaTesto(r.cRiferimentoData)};
            if (primo.isNull()) {
                QVariantList w = v;
                w.prepend(r.nIdImportoDaFatturare);
                c.Esegui(QStringLiteral("INSERT INTO AltriDatiGestionali (IDImportoDaFatturare, IDFatturaEmessa, "
                                        "TipoDato, RiferimentoTesto, RiferimentoNumero, RiferimentoData, FlagElimina) "
                                        "VALUES (?, ?, ?, ?, ?, ?, 0)"),
                         w);
            } else {
                QVariantList w = v;
                w << primo;
                c.Esegui(QStringLiteral("UPDATE AltriDatiGestionali SET IDFatturaEmessa = ?, TipoDato = ?, "
                                        "RiferimentoTesto = ?, RiferimentoNumero = ?, RiferimentoData = ?, "
                                        "FlagElimina = 0 WHERE ID = ?"),
                         w);
            }
        }

        // TD16: the received file and its VAT figures hang on the last line.
        if (td16) {
            if (!d.righe.empty()) {
                const qint32 ultima = d.righe.back().nIdImportoDaFatturare;
                const QVariant orig =
                    righeNuove.back() ? QVariant()
                                      : c.Valore(QStringLiteral("SELECT ID FROM AltriDatiGestionali WHERE "
                                                                "IDImportoDaFatturare = ? AND TipoDato = ? ORDER BY ID "
                                                                "LIMIT 1"),
                                                 {ultima, FileOrig});
                if (orig.isNull())
                    aggiungiDatoGestionale(c, ultima, id, FileOrig, nomeRicevuto);
                else
                    c.Esegui(QStringLiteral("UPDATE AltriDatiGestionali SET IDFatturaEmessa = ?, "
                                            "RiferimentoTesto = ?, RiferimentoNumero = 0, RiferimentoData = NULL, "
                                            "FlagElimina = 0 WHERE ID = ?"),
                             {id, nomeRicevuto, orig});
            }
            c.Esegui(QStringLiteral("UPDATE DiarioFlussiSDIDettagli SET Elaborato = 1 WHERE NomeFileXml = ?"),
                     {nomeRicevuto});
            if (!d.righe.empty()) {
                for (const QString &testo : std::as_const(infoIva))
                    aggiungiDatoGestionale(c, d.righe.back().nIdImportoDaFatturare, id, InfoIva, testo);
            }
        }
        if (!nuovo)
            c.Esegui(QStringLiteral("DELETE FROM AltriDatiGestionali WHERE FlagElimina AND IDFatturaEmessa = ?"), {id});

        // VAT summary.
        if (!nuovo)
            c.Esegui(QStringLiteral("DELETE FROM FattureEmesseDettaglioIva WHERE IDFatturaEmessa = ?"), {id});
        for (const RigaIvaFattura &r : d.righeIva)
            c.Esegui(QStringLiteral("INSERT INTO FattureEmesseDettaglioIva (IDFatturaEmessa, CodSiglaIva, AliquotaIva, "
                                    "Imponibile, Iva, CodPianoDeiConti, Assoggettamento) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                     {id, codiceIva(r.cSiglaIva), m(r.nAliquota), m(r.nImponibile), m(r.nIva), r.cContoRicavo,
                      r.cAssoggettamento.left(30)});

        scriviDatiFatturaElettronica(c, id, d.datiFE, nuovo);

        // References: the card's replace the stored ones.
        if (!nuovo)
            c.Esegui(QStringLiteral("DELETE FROM DatiSupplementari WHERE IDFatturaEmessa = ?"), {id});
        for (const RiferimentoSupplementare &r : d.riferimenti)
            c.Esegui(QStringLiteral("INSERT INTO DatiSupplementari (IDFatturaEmessa, Tipo, NumeroDocumento, Data, "
                                    "NumItem, CodiceCommessaConvenzione, CodiceCUP, CodiceCIG, "
                                    "RiferimentoNumeroLinea) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     {id, r.nTipo, r.cNumeroDocumento, data(r.dData), r.cNumItem, r.cCodiceCommessaConvenzione,
                      r.cCodiceCUP, r.cCodiceCIG, r.nRiferimentoNumeroLinea});

        // The received file is kept beside the self-invoices; one already there stays.
        if (td16 && !stato.cFileFatturaCollegata.isEmpty()) {
            const QString cartella = cartellaReverse();
            const QString destinazione = cartella + nomeRicevuto;
            if (!NomeFileSemplice(nomeRicevuto))
                throw Errore(CodiciErrore::ArgomentoNonValido,
                             QStringLiteral("Nome del file non valido: %1").arg(nomeRicevuto), Origine);
            if (!QFileInfo::exists(destinazione) && !QFileInfo(destinazione).isSymLink()) {
                QDir().mkpath(cartella);
                QString motivo;
                if (!FileCondivisi::Copia(stato.cFileFatturaCollegata, destinazione, LimiteFatturaRicevuta, &motivo))
                    throw Errore(CodiciErrore::ErroreDatabase, motivo, Origine);
                copia.copiato(destinazione);
            }
        }

        t.commit();
        copia.conferma();
        if (nuovo)
            massimiSequenze().Salvato(db, sequenza, d.nNumeroDocumento);
    } catch (const std::exception &) {
        tqSistema::Messaggio(MessaggioErrore, tqSistema::vbCritical, stato.serie.DidascaliaFinestra());
        return esito;
    }

    doc = std::move(d);
    esito.lSalvato = true;
    esito.nNumeroDocumento = doc.nNumeroDocumento;

    // After the commit: the pro-forma the document was made from is invoiced.
    if (stato.nIDProForma != 0) {
        try {
            db->Esegui(QStringLiteral("UPDATE FattureProForma SET PartitaChiusa = 1 WHERE ID = ?"),
                       {stato.nIDProForma});
        } catch (const std::exception &) {
            tqSistema::Messaggio(MessaggioErrore, tqSistema::vbCritical, stato.serie.DidascaliaFinestra());
        }
    }
    esito.lIncassoDaOffrire = sezionale < 6 && stato.lNuovoDocumento;
    stato.lNuovoDocumento = false;
    return esito;
}

// ---- Load -------------------------------------------------------------------

EsitoCaricamento Carica(const std::shared_ptr<Connessione> &db, qint32 nID, DocumentoFattura &doc, StatoFattura &stato)
{
    EsitoCaricamento esito;
    Connessione &c = *db;
    Recordset tab(db, QStringLiteral("SELECT * FROM FattureEmesse WHERE ID = ?"), {nID});
    if (tab.Eof()) {
        tqSistema::Messaggio(MessaggioDocumentoEliminato, tqSistema::vbExclamation, stato.serie.DidascaliaFinestra());
        return esito;
    }

    DocumentoFattura d;
    StatoFattura s = stato;
    d.nID = nID;
    d.nCodRubrica = qint32(tab[QStringLiteral("codRubrica")].Intero());
    d.nNumeroDocumento = qint32(tab[QStringLiteral("NumeroDocumento")].Intero());
    d.dDataDocumento = tab[QStringLiteral("DataDocumento")].Data();
    d.nSezionale = quint8(tab[QStringLiteral("Sezionale")].Intero());
    d.nSegnoMovimento = qint16(tab[QStringLiteral("SegnoMovimento")].Intero());
    d.nImportoScontoCassa = tab[QStringLiteral("ImportoScontoCassa")].Importo();
    d.cCodiceIncasso = tab[QStringLiteral("CodiceIncasso")].Testo();
    d.lPartitaChiusa = tab[QStringLiteral("PartitaChiusa")].Booleano();
    TotaliDocumento &t = d.totali;
    t.nImponibile = tab[QStringLiteral("Imponibile")].Importo();
    t.nIva = tab[QStringLiteral("Iva")].Importo();
    t.nImporto = tab[QStringLiteral("Importo")].Importo();
    t.nTotaleAltriAddebiti = tab[QStringLiteral("TotaleAltriAddebiti")].Importo();
    t.nCassa1 = tab[QStringLiteral("Cassa1")].Importo();
    t.nCassa2 = tab[QStringLiteral("Cassa2")].Importo();
    t.nImponibileCassa1 = tab[QStringLiteral("ImponibileCassa1")].Importo();
    t.nImponibileCassa2 = tab[QStringLiteral("ImponibileCassa2")].Importo();
    t.nRitenutaAcconto = tab[QStringLiteral("RitenutaAcconto")].Importo();
    t.nAltraRitenuta = tab[QStringLiteral("AltraRitenuta")].Importo();

    // Editor state of a stored document.
    s.lInserimento = false;
    s.lNuovoDocumento = false;
    s.lRigheModificate = false;
    s.nClienteProForma = -1;
    s.nIDProForma = 0;
    s.nSezionale = d.nSezionale;
    s.nAlqRitenuta = mDittaInLinea::AliquotaRitenuta();
    s.nAlqAltraRitenuta = mDittaInLinea::AliquotaAltraRitenuta();
    if (d.nSezionale >= 6) {
        s.nAlqRitenuta = Currency();
        s.nAlqAltraRitenuta = Currency();
    }
    esito.lNascondiTotali = (s.nAlqCassa1 + s.nAlqCassa2 + s.nAlqRitenuta + s.nAlqAltraRitenuta).isZero() &&
                            (t.nCassa1 + t.nCassa2 + t.nRitenutaAcconto + t.nAltraRitenuta).isZero();
    s.lClientePA = false;
    s.cSiglaIvaEsenzione.clear();
    s.cDescrizioneEsenzione.clear();
    s.cFileFatturaCollegata.clear();
    s.aImponibileRicevuto.fill(Currency());
    s.aImpostaRicevuta.fill(Currency());

    // Lines of the card's customer in their stored order, each with its first management datum.
    {
        Recordset rs(db,
                     QStringLiteral("SELECT * FROM ImportiDaFatturare WHERE IDFatturaEmessa = ? AND codRubrica = ? "
                                    "ORDER BY OrdineRighe, ID"),
                     {nID, d.nCodRubrica});
        for (; !rs.Eof(); rs.MoveNext()) {
            RigaFattura r;
            r.nIdImportoDaFatturare = qint32(rs[QStringLiteral("ID")].Intero());
            r.cDescrizione = rs[QStringLiteral("RigaInFattura")].Testo();
            r.nImporto = rs[QStringLiteral("Importo")].Importo();
            r.nAliquotaIva = rs[QStringLiteral("AliquotaIva")].Importo();
            r.lRichiestaQuantita = rs[QStringLiteral("RichiestaQuantita")].Booleano();
            r.nQuantita = rs[QStringLiteral("Quantita")].Importo().comeDouble();
            r.nImportoUnitario = rs[QStringLiteral("ImportoUnitario")].Importo();
            r.nTipoAddebito = quint8(rs[QStringLiteral("TipoAddebito")].Intero());
            r.cSiglaPrestazione = rs[QStringLiteral("codSiglaPrestazione")].Testo();
            r.cSiglaIva = rs[QStringLiteral("CodSiglaIva")].Testo().trimmed();
            r.cContoRicavo = rs[QStringLiteral("CodPianoDeiConti")].Testo();
            r.dInizioPeriodo = rs[QStringLiteral("InizioPeriodo")].Data();
            r.dFinePeriodo = rs[QStringLiteral("FinePeriodo")].Data();
            Recordset dg(db,
                         QStringLiteral("SELECT TipoDato, RiferimentoTesto, RiferimentoNumero, RiferimentoData FROM "
                                        "AltriDatiGestionali WHERE IDImportoDaFatturare = ? ORDER BY ID LIMIT 1"),
                         {r.nIdImportoDaFatturare});
            if (!dg.Eof()) {
                r.cTipoDato = dg[QStringLiteral("TipoDato")].Testo();
                r.cRiferimentoTesto = dg[QStringLiteral("RiferimentoTesto")].Testo();
                r.nRiferimentoNumero = dg[QStringLiteral("RiferimentoNumero")].Importo();
                const QDate rd = dg[QStringLiteral("RiferimentoData")].Data();
                r.cRiferimentoData = rd.isValid() ? rd.toString(QStringLiteral("dd/MM/yyyy")) : QString();
            }
            d.righe.push_back(std::move(r));
        }
    }
    {
        Recordset rs(
            db, QStringLiteral("SELECT * FROM FattureEmesseDettaglioIva WHERE IDFatturaEmessa = ? ORDER BY ID"), {nID});
        for (; !rs.Eof(); rs.MoveNext()) {
            RigaIvaFattura r;
            r.cSiglaIva = rs[QStringLiteral("CodSiglaIva")].Testo().trimmed();
            r.cAssoggettamento = rs[QStringLiteral("Assoggettamento")].Testo();
            r.nImponibile = rs[QStringLiteral("Imponibile")].Importo();
            r.nIva = rs[QStringLiteral("Iva")].Importo();
            r.cContoRicavo = rs[QStringLiteral("CodPianoDeiConti")].Testo();
            r.nAliquota = rs[QStringLiteral("AliquotaIva")].Importo();
            d.righeIva.push_back(std::move(r));
        }
    }

    esito.lPresenzaIncassi =
        !c.Valore(QStringLiteral("SELECT ID FROM Incassi WHERE IDFatturaEmessa = ? LIMIT 1"), {nID}).isNull();
    esito.lPresenzaFE = !c.Valore(QStringLiteral("SELECT ID FROM FattureElettroniche WHERE IFNULL(NomeFile, '') <> '' "
                                                 "AND IDFatturaEmessa = ? LIMIT 1"),
                                  {nID})
                             .isNull();

    // The customer decides the withholding rate, the exemption of the document's year and the PA flag.
    Recordset cli(db,
                  QStringLiteral("SELECT ClientePrivato, CodSiglaIvaEsenzione, DescrizioneEsenzione, AnnoEsenzione, "
                                 "AlqRitAcconto, FEModalita FROM Rubrica WHERE Codice = ?"),
                  {d.nCodRubrica});
    if (!cli.Eof()) {
        if (cli[QStringLiteral("ClientePrivato")].Booleano())
            s.nAlqRitenuta = Currency();
        bool ok = false;
        const int annoEsenzione = cli[QStringLiteral("AnnoEsenzione")].Testo().trimmed().toInt(&ok);
        if (ok && annoEsenzione == d.dDataDocumento.year()) {
            s.cSiglaIvaEsenzione = cli[QStringLiteral("CodSiglaIvaEsenzione")].Testo().trimmed();
            s.cDescrizioneEsenzione = cli[QStringLiteral("DescrizioneEsenzione")].Testo().trimmed();
        }
        if (s.nAlqRitenuta.isZero()) {
            const Currency propria = cli[QStringLiteral("AlqRitAcconto")].Importo();
            if (!propria.isZero())
                s.nAlqRitenuta = propria;
        }
        s.lClientePA = cli[QStringLiteral("FEModalita")].Intero() == 2;
    }

    esito.lInserimentoChiuso = esito.lPresenzaIncassi || esito.lPresenzaFE;
    esito.lModificaVisibile = !esito.lInserimentoChiuso;
    s.lPresenzaIncassi = esito.lPresenzaIncassi;
    s.lPresenzaFE = esito.lPresenzaFE;

    d.datiFE = CaricaDatiFatturaElettronica(db, nID);

    // TD16: the received invoice, when its name is a plain file name.
    if (collegaFatturaRicevuta(d.nSezionale)) {
        const QString nome = c.Valore(QStringLiteral("SELECT RiferimentoTesto FROM AltriDatiGestionali WHERE "
                                                     "IDFatturaEmessa = ? AND TipoDato = ? ORDER BY ID LIMIT 1"),
                                      {nID, FileOrig})
                                 .toString();
        if (NomeFileSemplice(nome)) {
            esito.cCollegamentoFattura = QStringLiteral("Visualizza Fattura Collegata (") + nome + QLatin1Char(')');
            s.cFileFatturaCollegata = cartellaReverse() + nome;
        }
    }

    d.riferimenti = CaricaDatiSupplementari(db, nID);

    doc = std::move(d);
    stato = std::move(s);
    esito.lCaricato = true;
    return esito;
}

// ---- Delete -----------------------------------------------------------------

namespace {

const QString MessaggioIncassi =
    QStringLiteral("Operazione non consentita. Sono presenti incassi relativi a questo documento!\n"
                   "Ripetere l'operazione dopo aver eliminato gli incassi associati.");
const QString MessaggioFileFE = QStringLiteral(
    "Operazione non consentita. È presente il file %1 relativo a questo documento!\n"
    "Ripetere l'operazione dopo aver eliminato la fattura elettronica associata dal menù Fattura Elettronica -> "
    "Gestione Fattura Elettronica.");

// The refusal of a deletion, "" when none: collections, then an e-invoice file.
QString rifiutoEliminazione(Connessione &c, qint32 id)
{
    if (!c.Valore(QStringLiteral("SELECT ID FROM Incassi WHERE IDFatturaEmessa = ? LIMIT 1"), {id}).isNull())
        return MessaggioIncassi;
    const QVariant file = c.Valore(QStringLiteral("SELECT NomeFile FROM FattureElettroniche WHERE IFNULL(NomeFile, "
                                                  "'') <> '' AND IDFatturaEmessa = ? ORDER BY ID LIMIT 1"),
                                   {id});
    if (!file.isNull())
        return MessaggioFileFE.arg(file.toString());
    return QString();
}

} // namespace

bool Elimina(const std::shared_ptr<Connessione> &db, qint32 nID, const StatoFattura &stato)
{
    const QString titolo = stato.serie.DidascaliaFinestra();
    Connessione &c = *db;
    try {
        const QString rifiuto = rifiutoEliminazione(c, nID);
        if (!rifiuto.isEmpty()) {
            tqSistema::Messaggio(rifiuto, tqSistema::vbExclamation, titolo);
            return false;
        }
        Recordset tab(db, QStringLiteral("SELECT NumeroDocumento, DataDocumento FROM FattureEmesse WHERE ID = ?"),
                      {nID});
        if (tab.Eof()) {
            tqSistema::Messaggio(MessaggioDocumentoEliminato, tqSistema::vbExclamation, titolo);
            return false;
        }
        const QString domanda = QStringLiteral("Confermi l'eliminazione del documento\n") +
                                (tab[QStringLiteral("NumeroDocumento")].Testo() + QStringLiteral(" del ") +
                                 tab[QStringLiteral("DataDocumento")].Data().toString(QStringLiteral("dd/MM/yyyy")))
                                    .trimmed() +
                                QLatin1Char('?');
        if (tqSistema::Messaggio(domanda, tqSistema::vbYesNo + tqSistema::vbExclamation + tqSistema::vbDefaultButton2,
                                 titolo) != tqSistema::vbYes)
            return false;

        // Asked before the write lock is taken, so that other users never wait on the answer.
        bool conservaAddebiti = false;
        if (stato.serie.nSegno == 1)
            conservaAddebiti =
                tqSistema::Messaggio(QStringLiteral("Documento eliminato!\nVuoi conservare gli addebiti "
                                                    "per utilizzarli successivamente?"),
                                     tqSistema::vbYesNo + tqSistema::vbQuestion, titolo) != tqSistema::vbNo;

        QString copiaDaEliminare;
        {
            tg::Transazione t(db);
            // Another user may have recorded a collection, made the e-invoice
            // or deleted the document since the question.
            const QString ancora = rifiutoEliminazione(c, nID);
            if (!ancora.isEmpty()) {
                t.rollback();
                tqSistema::Messaggio(ancora, tqSistema::vbExclamation, titolo);
                return false;
            }
            if (c.Valore(QStringLiteral("SELECT ID FROM FattureEmesse WHERE ID = ?"), {nID}).isNull()) {
                t.rollback();
                tqSistema::Messaggio(MessaggioDocumentoEliminato, tqSistema::vbExclamation, titolo);
                return false;
            }
            if (collegaFatturaRicevuta(stato.nSezionale)) {
                const QString nome =
                    c.Valore(QStringLiteral("SELECT RiferimentoTesto FROM AltriDatiGestionali WHERE "
                                            "IDFatturaEmessa = ? AND TipoDato = ? ORDER BY ID LIMIT 1"),
                             {nID, FileOrig})
                        .toString();
                const QString copia = cartellaReverse() + nome;
                if (NomeFileSemplice(nome) && QFileInfo(copia).isFile() && !QFileInfo(copia).isSymLink()) {
                    c.Esegui(QStringLiteral("UPDATE DiarioFlussiSDIDettagli SET Elaborato = 0 WHERE NomeFileXml = ?"),
                             {nome});
                    copiaDaEliminare = copia;
                }
            }
            if (conservaAddebiti)
                c.Esegui(QStringLiteral("UPDATE ImportiDaFatturare SET IDFatturaEmessa = 0 WHERE IDFatturaEmessa = ?"),
                         {nID});
            else
                c.Esegui(QStringLiteral("DELETE FROM ImportiDaFatturare WHERE IDFatturaEmessa = ?"), {nID});
            c.Esegui(QStringLiteral("DELETE FROM FattureElettroniche WHERE IDFatturaEmessa = ?"), {nID});
            c.Esegui(QStringLiteral("DELETE FROM FattureEmesse WHERE ID = ?"), {nID});
            t.commit();
        }
        if (!copiaDaEliminare.isEmpty())
            QFile::remove(copiaDaEliminare);
        return true;
    } catch (const std::exception &) {
        tqSistema::Messaggio(MessaggioErrore, tqSistema::vbCritical, titolo);
        return false;
    }
}

// ---- E-invoice header data --------------------------------------------------

DatiFatturaElettronicaDocumento CaricaDatiFatturaElettronica(const std::shared_ptr<Connessione> &db,
                                                             qint32 nIDFatturaEmessa)
{
    DatiFatturaElettronicaDocumento d;
    Recordset rs(db,
                 // The Id or its negation (a rejected send), each through the index on the Id.
                 QStringLiteral("SELECT * FROM FattureElettroniche WHERE IDFatturaEmessa IN (?1, -?1) AND ?1 >= 0 "
                                "ORDER BY ID DESC LIMIT 1"),
                 {nIDFatturaEmessa});
    if (rs.Eof())
        return d;
    d.cCausaleDocumento = rs[QStringLiteral("CausaleDocumento")].Testo();
    d.lBolloAssolto = rs[QStringLiteral("BolloAssolto")].Booleano();
    // The stored amount, not the one the box proposes.
    d.nBolloImporto = rs[QStringLiteral("BolloImporto")].Importo();
    d.cRiferimentoAmministrazione = rs[QStringLiteral("RiferimentoAmministrazione")].Testo();
    d.nSAL = qint32(rs[QStringLiteral("SAL")].Intero());
    d.cPagamentoCondizioni = rs[QStringLiteral("PagamentoCondizioni")].Testo();
    d.cPagamentoModalita = rs[QStringLiteral("PagamentoModalita")].Testo();
    d.dPagamentoDataScadenza = rs[QStringLiteral("PagamentoDataScadenza")].Data();
    d.cPagamentoUfficioPostale = rs[QStringLiteral("PagamentoUfficioPostale")].Testo();
    d.cPagamentoIstituto = rs[QStringLiteral("PagamentoIstituto")].Testo();
    d.cPagamentoIBAN = rs[QStringLiteral("PagamentoIBAN")].Testo();
    d.cPagamentoBIC = rs[QStringLiteral("PagamentoBIC")].Testo();
    d.nEsigibilitaIva = quint8(rs[QStringLiteral("EsigibilitaIva")].Intero());
    return d;
}

void SalvaDatiFatturaElettronica(Connessione &c, qint32 nIDFatturaEmessa, const DatiFatturaElettronicaDocumento &d)
{
    scriviDatiFatturaElettronica(c, nIDFatturaEmessa, d, false);
}

namespace {

void scriviDatiFatturaElettronica(Connessione &c, qint32 nIDFatturaEmessa, const DatiFatturaElettronicaDocumento &d,
                                  bool lDocumentoNuovo)
{
    QVariant id =
        lDocumentoNuovo
            ? QVariant()
            : c.Valore(QStringLiteral("SELECT ID FROM FattureElettroniche WHERE IDFatturaEmessa = ? ORDER BY ID "
                                      "DESC LIMIT 1"),
                       {nIDFatturaEmessa});
    if (id.isNull()) {
        c.Esegui(QStringLiteral("INSERT INTO FattureElettroniche (IDFatturaEmessa, NomeFile) VALUES (?, '')"),
                 {nIDFatturaEmessa});
        id = qlonglong(sqlite3_last_insert_rowid(c.Handle()));
    }
    // Payment data are all or nothing.
    const bool pagamento = !d.cPagamentoModalita.trimmed().isEmpty();
    const QString vuoto;
    c.Esegui(QStringLiteral("UPDATE FattureElettroniche SET CausaleDocumento = ?, BolloAssolto = ?, BolloImporto = ?, "
                            "RiferimentoAmministrazione = ?, SAL = ?, PagamentoCondizioni = ?, PagamentoModalita = ?, "
                            "PagamentoDataScadenza = ?, PagamentoUfficioPostale = ?, PagamentoIstituto = ?, "
                            "PagamentoIBAN = ?, PagamentoBIC = ?, EsigibilitaIva = ? WHERE ID = ?"),
             {d.cCausaleDocumento, d.lBolloAssolto, m(d.nBolloImporto), d.cRiferimentoAmministrazione, d.nSAL,
              pagamento ? QStringLiteral("TP02") : vuoto, pagamento ? d.cPagamentoModalita : vuoto,
              pagamento ? data(d.dPagamentoDataScadenza) : QVariant(), pagamento ? d.cPagamentoUfficioPostale : vuoto,
              pagamento ? d.cPagamentoIstituto : vuoto, pagamento ? d.cPagamentoIBAN : vuoto,
              pagamento ? d.cPagamentoBIC : vuoto, d.nEsigibilitaIva, id});
}

} // namespace

void ImpostaBolloAssolto(DatiFatturaElettronicaDocumento &dati, bool lAssolto)
{
    dati.lBolloAssolto = lAssolto;
    dati.nBolloImporto = lAssolto ? Currency::daUnita(2) : Currency();
}

// ---- Supplementary references -----------------------------------------------

QString DescrizioneTipoDato(int nTipo)
{
    switch (nTipo) {
    case 0:
        return QStringLiteral("Ordine Acquisto");
    case 1:
        return QStringLiteral("Contratto");
    case 2:
        return QStringLiteral("Convenzione");
    case 3:
        return QStringLiteral("Ricezione");
    case 4:
        return QStringLiteral("Fatture Collegate");
    default:
        return QString();
    }
}

std::vector<RiferimentoSupplementare> CaricaDatiSupplementari(const std::shared_ptr<Connessione> &db,
                                                              qint32 nIDFatturaEmessa)
{
    std::vector<RiferimentoSupplementare> v;
    Recordset rs(db,
                 QStringLiteral("SELECT * FROM DatiSupplementari WHERE IDFatturaEmessa = ? ORDER BY Tipo, "
                                "NumeroDocumento, ID"),
                 {nIDFatturaEmessa});
    for (; !rs.Eof(); rs.MoveNext()) {
        RiferimentoSupplementare r;
        r.nTipo = quint8(rs[QStringLiteral("Tipo")].Intero());
        r.nRiferimentoNumeroLinea = qint32(rs[QStringLiteral("RiferimentoNumeroLinea")].Intero());
        r.cNumeroDocumento = rs[QStringLiteral("NumeroDocumento")].Testo();
        r.dData = rs[QStringLiteral("Data")].Data();
        r.cNumItem = rs[QStringLiteral("NumItem")].Testo();
        r.cCodiceCommessaConvenzione = rs[QStringLiteral("CodiceCommessaConvenzione")].Testo();
        r.cCodiceCUP = rs[QStringLiteral("CodiceCUP")].Testo();
        r.cCodiceCIG = rs[QStringLiteral("CodiceCIG")].Testo();
        v.push_back(std::move(r));
    }
    return v;
}

void OrdinaDatiSupplementari(std::vector<RiferimentoSupplementare> &riferimenti)
{
    std::stable_sort(riferimenti.begin(), riferimenti.end(),
                     [](const RiferimentoSupplementare &a, const RiferimentoSupplementare &b) {
                         if (a.nTipo != b.nTipo)
                             return a.nTipo < b.nTipo;
                         return QString::compare(a.cNumeroDocumento, b.cNumeroDocumento, Qt::CaseInsensitive) < 0;
                     });
}

int ConfermaRiferimento(std::vector<RiferimentoSupplementare> &riferimenti, int nRiga,
                        const RiferimentoSupplementare &riferimento, const QString &cTitolo)
{
    if (riferimento.cNumeroDocumento.isEmpty()) {
        tqSistema::Messaggio(QStringLiteral("Numero Documento obbligatorio!"), tqSistema::vbCritical, cTitolo);
        return -1;
    }
    // The row written is found again after the sort by its position in a shadow of indices.
    std::vector<std::pair<RiferimentoSupplementare, bool>> righe;
    righe.reserve(riferimenti.size() + 1);
    for (const auto &r : riferimenti)
        righe.emplace_back(r, false);
    if (nRiga < 0 || nRiga >= int(righe.size()))
        righe.emplace_back(riferimento, true);
    else
        righe[size_t(nRiga)] = {riferimento, true};
    std::stable_sort(righe.begin(), righe.end(), [](const auto &a, const auto &b) {
        if (a.first.nTipo != b.first.nTipo)
            return a.first.nTipo < b.first.nTipo;
        return QString::compare(a.first.cNumeroDocumento, b.first.cNumeroDocumento, Qt::CaseInsensitive) < 0;
    });
    int posizione = -1;
    riferimenti.clear();
    for (size_t i = 0; i < righe.size(); ++i) {
        if (righe[i].second)
            posizione = int(i);
        riferimenti.push_back(std::move(righe[i].first));
    }
    return posizione;
}

bool EliminaRiferimento(std::vector<RiferimentoSupplementare> &riferimenti, int nRiga, const QString &cTitolo)
{
    if (nRiga < 0 || nRiga >= int(riferimenti.size()))
        return false;
    const RiferimentoSupplementare &r = riferimenti[size_t(nRiga)];
    const QString riga = (DescrizioneTipoDato(r.nTipo) + QStringLiteral(" - ") +
                          (r.dData.isValid() ? r.dData.toString(QStringLiteral("dd/MM/yyyy")) : QString()))
                             .trimmed();
    if (tqSistema::Messaggio(QStringLiteral("Confermi l'eliminazione del dato\n") + riga + QLatin1Char('?'),
                             tqSistema::vbYesNo + tqSistema::vbQuestion + tqSistema::vbDefaultButton2,
                             cTitolo) != tqSistema::vbYes)
        return false;
    riferimenti.erase(riferimenti.begin() + nRiga);
    return true;
}

} // namespace ArchivioFattureEmesse
