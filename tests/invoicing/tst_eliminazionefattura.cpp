/*
 * Exercises the deletion of issued documents in ArchivioFattureEmesse on a test company database.
 * Each test first stores a document through salvato, then alters the surrounding rows and calls
 * the refusal check, the confirmation question or Elimina itself. Refusals and failures arrive as
 * a thrown Errore, which errore turns into text, so the recorder az->messaggi is expected to stay
 * empty. The outcome is read back by counting table rows and, for a received invoice, by looking
 * for its file on disk. The company is rebuilt for each data row, so no state passes from one case
 * to the next.
 */
#include "support/AziendaFatture.h"

#include "common/Connessione.h"
#include "common/Errore.h"
#include "common/tqSistema.h"
#include "invoicing/ArchivioFattureEmesse.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

namespace tst_eliminazionefattura {

namespace tg = tqGestioneTabelle;
namespace af = ArchivioFattureEmesse;

namespace {

// The whole question is compared, so the number and date here must agree with the document that
// AziendaFatture::documento supplies.
const QString Conferma = QStringLiteral("Confermi l'eliminazione del documento\n12 del 15/03/2024?");
// Spelled out instead of taken from the store, so that a change of wording there makes the domanda
// test fail.
const QString Addebiti =
    QStringLiteral("Documento eliminato!\nVuoi conservare gli addebiti per utilizzarli successivamente?");
// The "file FE" refusal below quotes this name literally, so the two must change together.
const QString NomeRicevuto = QStringLiteral("IT01234567890_00001.xml");

// The text of the Errore a call throws; "" when it throws none.
QString errore(const std::function<void()> &chiamata)
{
    // Only Errore is turned into text; an exception of another type passes through and fails the
    // test.
    try {
        chiamata();
    } catch (const Errore &e) {
        return e.Descrizione();
    }
    return QString();
}

} // namespace

// Deleting an issued document from the editor's list.
class tst_eliminazionefattura : public QObject
{
    Q_OBJECT

    std::unique_ptr<AziendaFatture> az;

    // A stored document of the series, with one management datum on its first line.
    DocumentoFattura salvato(quint8 sezionale = 0, qint16 segno = 1)
    {
        // Callers use nID and the charge IDs in righe to find the stored rows, so the document
        // returned must be the same object that went through Salva.
        DocumentoFattura d = AziendaFatture::documento();
        StatoFattura s = AziendaFatture::stato(sezionale, segno);
        // QVERIFY returns without a value, which a function returning a document cannot do; a
        // failed save therefore aborts the run.
        if (!af::Salva(az->db(), d, s, false).lSalvato)
            qFatal("documento non salvato");
        // Drops whatever the save reported, so that a later count of zero speaks for the deletion
        // alone.
        az->messaggi.azzera();
        return d;
    }

private slots:
    void init()
    {
        az = std::make_unique<AziendaFatture>();
        az->cliente(345);
    }
    void cleanup()
    {
        // Reset while the company still exists, so that a late message cannot reach a handler tied
        // to it.
        tqSistema::ImpostaRisponditoreMessaggi({});
        az.reset();
    }

    // Refusals: named before any question, and again by the delete itself,
    // which then changes nothing.
    void rifiutata_data()
    {
        QTest::addColumn<int>("caso");
        QTest::addColumn<QString>("messaggio");
        QTest::newRow("incasso") << 0
                                 << "Operazione non consentita. Sono presenti incassi relativi a questo documento!\n"
                                    "Ripetere l'operazione dopo aver eliminato gli incassi associati.";
        QTest::newRow("file FE") << 1
                                 << "Operazione non consentita. È presente il file IT01234567890_00001.xml relativo a "
                                    "questo documento!\nRipetere l'operazione dopo aver eliminato la fattura "
                                    "elettronica associata dal menù Fattura Elettronica -> Gestione Fattura "
                                    "Elettronica.";
    }
    void rifiutata()
    {
        QFETCH(int, caso);
        QFETCH(QString, messaggio);
        const DocumentoFattura d = salvato();
        // The document starts out deletable, which proves that the refusal below comes from the
        // row added next.
        QCOMPARE(af::RifiutoEliminazione(az->db(), d.nID), QString());
        if (caso == 0)
            az->incasso(d.nID);
        else
            az->fatturaElettronica(d.nID, NomeRicevuto);
        QCOMPARE(af::RifiutoEliminazione(az->db(), d.nID), messaggio);
        QCOMPARE(errore([&] { af::Elimina(az->db(), d.nID, AziendaFatture::stato(), true); }), messaggio);
        QCOMPARE(az->messaggi.conteggio(), 0);
        // The document and its three charges are all still there: the refused delete removed
        // nothing.
        QCOMPARE(az->conteggio("FattureEmesse"), 1);
        QCOMPARE(az->conteggio("ImportiDaFatturare"), 3);
    }

    // The question names the document by number and date.
    void domanda()
    {
        const DocumentoFattura d = salvato();
        QCOMPARE(af::DomandaEliminazione(az->db(), d.nID), Conferma);
        QCOMPARE(Addebiti, af::DomandaConservaAddebiti);
    }

    // The charges are kept or deleted as the user answered, a credit note's
    // always deleted.
    void addebiti_data()
    {
        // liberi is the number of charges left without a document. The stored document has three:
        // they stay when conserva is true, except that the credit note loses them despite the same
        // answer.
        QTest::addColumn<int>("segno");
        QTest::addColumn<bool>("conserva");
        QTest::addColumn<int>("liberi");
        QTest::newRow("addebiti conservati") << 1 << true << 3;
        QTest::newRow("addebiti eliminati") << 1 << false << 0;
        QTest::newRow("nota di credito") << -1 << true << 0;
    }
    void addebiti()
    {
        QFETCH(int, segno);
        QFETCH(bool, conserva);
        QFETCH(int, liberi);
        const DocumentoFattura d = salvato(0, qint16(segno));
        // A rejected send stays on record; the current row goes.
        az->fatturaElettronica(-d.nID, NomeRicevuto);

        // The state carries the same sign as the stored document; in the credit note row conserva
        // is true and the charges must go all the same.
        af::Elimina(az->db(), d.nID, AziendaFatture::stato(0, qint16(segno)), conserva);

        QCOMPARE(az->messaggi.conteggio(), 0);
        QCOMPARE(az->conteggio("FattureEmesse"), 0);
        QCOMPARE(az->conteggio("FattureEmesseDettaglioIva"), 0);
        QCOMPARE(az->conteggio("DatiSupplementari"), 0);
        QCOMPARE(az->conteggio("FattureElettroniche", "IDFatturaEmessa = ?", {d.nID}), 0);
        QCOMPARE(az->conteggio("FattureElettroniche", "IDFatturaEmessa = ?", {-d.nID}), 1);
        // The first count takes only detached charges, the second takes all of them. Both equal to
        // liberi means that no charge still points to the deleted document.
        QCOMPARE(az->conteggio("ImportiDaFatturare", "IDFatturaEmessa = 0"), liberi);
        QCOMPARE(az->conteggio("ImportiDaFatturare"), liberi);
        // The management datum goes with its charge, or stays with it.
        QCOMPARE(az->conteggio("AltriDatiGestionali"), liberi ? 1 : 0);
    }

    // TD16: the copy of the received file goes after the commit and the
    // journal marks the received invoice as not processed again; a copy
    // already missing leaves the mark.
    void td16_data()
    {
        // elaborato is the journal mark expected at the end and copiaRimasta whether the file is
        // on disk. In the row without a copy the latter is false because the file was never
        // written, not because it was removed.
        QTest::addColumn<int>("sezionale");
        QTest::addColumn<bool>("copia");
        QTest::addColumn<bool>("guasto");
        QTest::addColumn<int>("elaborato");
        QTest::addColumn<bool>("copiaRimasta");
        QTest::newRow("copia presente") << 6 << true << false << 0 << false;
        QTest::newRow("copia mancante") << 11 << false << false << 1 << false;
        QTest::newRow("serie senza file") << 7 << true << false << 1 << true;
        QTest::newRow("eliminazione fallita") << 6 << true << true << 1 << true;
    }
    void td16()
    {
        QFETCH(int, sezionale);
        QFETCH(bool, copia);
        QFETCH(bool, guasto);
        QFETCH(int, elaborato);
        QFETCH(bool, copiaRimasta);
        const DocumentoFattura d = salvato(quint8(sezionale));
        az->db()->Esegui(QStringLiteral("UPDATE AltriDatiGestionali SET RiferimentoTesto = ? WHERE TipoDato = "
                                        "'FILE_ORIG'"),
                         {NomeRicevuto});
        // Series 7 gets the datum by hand, so that its copy is kept because of the series and not
        // because no file name was recorded.
        if (sezionale == 7)
            az->datoGestionale(d.righe.back().nIdImportoDaFatturare, d.nID, QStringLiteral("FILE_ORIG"), NomeRicevuto);
        // The journal row starts as processed, so a final 1 means untouched and 0 means that the
        // deletion reset it.
        az->diario(NomeRicevuto, true);
        const QString file = az->cartellaReverse() + NomeRicevuto;
        if (copia) {
            // The file is closed at the end of this block, before the deletion tries to remove it;
            // some platforms refuse to remove an open file.
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("<fattura/>");
        }
        // Set only after the save, so that the failure strikes the deletion: its cause, "guasto",
        // follows the store's first line in the expected text.
        if (guasto)
            az->guasto(QStringLiteral("FattureEmesse"), QStringLiteral("DELETE"));

        const QString testo =
            errore([&] { af::Elimina(az->db(), d.nID, AziendaFatture::stato(quint8(sezionale)), true); });
        QCOMPARE(testo, guasto ? QStringLiteral("Errore durante l'elaborazione dei dati!\r\nguasto") : QString());

        QCOMPARE(az->valore("SELECT Elaborato FROM DiarioFlussiSDIDettagli").toInt(), elaborato);
        QCOMPARE(QFileInfo::exists(file), copiaRimasta);
        QCOMPARE(az->conteggio("FattureEmesse"), guasto ? 1 : 0);
        if (guasto) {
            // The rollback must also restore the link: the three charges belong to the document
            // again instead of being left detached.
            QCOMPARE(az->conteggio("ImportiDaFatturare", "IDFatturaEmessa = ?", {d.nID}), 3);
        }
    }

    // Another user records a collection, makes the e-invoice or deletes the
    // document while the questions are on screen: the refusals are checked
    // again inside the deletion's transaction.
    void nelFrattempo_data()
    {
        QTest::addColumn<int>("caso");
        // Only the beginning of the message, since the test compares with startsWith; the file
        // name in the second case is therefore not checked.
        QTest::addColumn<QString>("messaggio");
        QTest::addColumn<int>("documenti");
        QTest::newRow("incasso") << 0 << "Operazione non consentita. Sono presenti incassi" << 1;
        QTest::newRow("file FE") << 1 << "Operazione non consentita. È presente il file" << 1;
        QTest::newRow("eliminato") << 2 << af::MessaggioDocumentoEliminato << 0;
    }
    void nelFrattempo()
    {
        QFETCH(int, caso);
        QFETCH(QString, messaggio);
        QFETCH(int, documenti);
        const DocumentoFattura d = salvato();
        QCOMPARE(af::RifiutoEliminazione(az->db(), d.nID), QString());
        QCOMPARE(af::DomandaEliminazione(az->db(), d.nID), Conferma);
        // A second connection to the same file plays the other user. It is closed before Elimina
        // runs, so the refusal comes from the data it wrote and not from a lock it holds.
        auto altro = tg::Connessione::Apri(az->fileAzienda());
        if (caso == 0)
            altro->Esegui(QStringLiteral("INSERT INTO Incassi (IDFatturaEmessa, Importo) VALUES (?, 1)"), {d.nID});
        else if (caso == 1)
            altro->Esegui(QStringLiteral("INSERT INTO FattureElettroniche (IDFatturaEmessa, NomeFile) "
                                         "VALUES (?, 'IT01234567890_00002.xml')"),
                          {d.nID});
        else
            altro->Esegui(QStringLiteral("DELETE FROM FattureEmesse WHERE ID = ?"), {d.nID});
        altro->Chiudi();

        const QString testo = errore([&] { af::Elimina(az->db(), d.nID, AziendaFatture::stato(), false); });

        QVERIFY2(testo.startsWith(messaggio), qPrintable(testo));
        QCOMPARE(az->conteggio("FattureEmesse"), documenti);
        // The charges keep their link in all three cases, even where the document row is gone: the
        // other user's statement deleted that row alone, and the refused Elimina changed nothing.
        QCOMPARE(az->conteggio("ImportiDaFatturare", "IDFatturaEmessa = ?", {d.nID}), 3);
    }

    // With the document already gone, both the question and the deletion throw the same text, so a
    // caller learns of it whichever step comes first.
    void giaEliminato()
    {
        const DocumentoFattura d = salvato();
        az->db()->Esegui(QStringLiteral("DELETE FROM FattureEmesse"));
        QCOMPARE(errore([&] { (void)af::DomandaEliminazione(az->db(), d.nID); }), af::MessaggioDocumentoEliminato);
        QCOMPARE(errore([&] { af::Elimina(az->db(), d.nID, AziendaFatture::stato(), false); }),
                 af::MessaggioDocumentoEliminato);
        QCOMPARE(az->messaggi.conteggio(), 0);
    }
};

PROVA_MAIN(tst_eliminazionefattura)
} // namespace tst_eliminazionefattura

#include "tst_eliminazionefattura.moc"
