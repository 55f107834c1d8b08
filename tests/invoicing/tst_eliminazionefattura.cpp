#include "support/AziendaFatture.h"

#include "common/Connessione.h"
#include "common/tqSistema.h"
#include "invoicing/ArchivioFattureEmesse.h"

#include <QtTest>

namespace tg = tqGestioneTabelle;
namespace af = ArchivioFattureEmesse;
using tqSistema::vbCancel;
using tqSistema::vbNo;
using tqSistema::vbYes;

namespace {

const QString Conferma = QStringLiteral("Confermi l'eliminazione del documento\n12 del 15/03/2024?");
const QString Addebiti =
    QStringLiteral("Documento eliminato!\nVuoi conservare gli addebiti per utilizzarli successivamente?");
const QString NomeRicevuto = QStringLiteral("IT01234567890_00001.xml");

} // namespace

// Deleting an issued document from the editor's list.
class tst_eliminazionefattura : public QObject
{
    Q_OBJECT

    std::unique_ptr<AziendaFatture> az;

    // A stored document of the series, with one management datum on its first line.
    DocumentoFattura salvato(quint8 sezionale = 0, qint16 segno = 1)
    {
        DocumentoFattura d = AziendaFatture::documento();
        StatoFattura s = AziendaFatture::stato(sezionale, segno);
        if (!af::Salva(az->db(), d, s, false).lSalvato)
            qFatal("documento non salvato");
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
        tqSistema::ImpostaRisponditoreMessaggi({});
        az.reset();
    }

    // Refusals come before any question and change nothing.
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
        if (caso == 0)
            az->incasso(d.nID);
        else
            az->fatturaElettronica(d.nID, NomeRicevuto);
        QVERIFY(!af::Elimina(az->db(), d.nID, AziendaFatture::stato()));
        QCOMPARE(az->messaggi.testi(), QStringList{messaggio});
        QCOMPARE(az->messaggi.ultima().stile, 48);
        QCOMPARE(az->messaggi.ultima().titolo, AziendaFatture::stato().serie.DidascaliaFinestra());
        QCOMPARE(az->conteggio("FattureEmesse"), 1);
        QCOMPARE(az->conteggio("ImportiDaFatturare"), 3);
    }

    // Only an explicit Yes deletes; then the charges are kept or deleted as
    // the user answers, a credit note's always deleted without a question.
    void risposte_data()
    {
        QTest::addColumn<int>("segno");
        QTest::addColumn<QList<int>>("risposte");
        QTest::addColumn<bool>("eliminato");
        QTest::addColumn<int>("liberi");
        QTest::addColumn<QStringList>("domande");
        QTest::newRow("no") << 1 << QList<int>{vbNo} << false << 0 << QStringList{Conferma};
        QTest::newRow("chiusa senza risposta") << 1 << QList<int>{vbCancel} << false << 0 << QStringList{Conferma};
        QTest::newRow("sì, addebiti conservati")
            << 1 << QList<int>{vbYes, vbYes} << true << 3 << QStringList{Conferma, Addebiti};
        QTest::newRow("sì, domanda chiusa: conservati")
            << 1 << QList<int>{vbYes, vbCancel} << true << 3 << QStringList{Conferma, Addebiti};
        QTest::newRow("sì, addebiti eliminati")
            << 1 << QList<int>{vbYes, vbNo} << true << 0 << QStringList{Conferma, Addebiti};
        QTest::newRow("nota di credito") << -1 << QList<int>{vbYes} << true << 0 << QStringList{Conferma};
    }
    void risposte()
    {
        QFETCH(int, segno);
        QFETCH(QList<int>, risposte);
        QFETCH(bool, eliminato);
        QFETCH(int, liberi);
        QFETCH(QStringList, domande);
        const DocumentoFattura d = salvato(0, qint16(segno));
        // A rejected send stays on record; the current row goes.
        az->fatturaElettronica(-d.nID, NomeRicevuto);
        for (int r : risposte)
            az->messaggi.rispondi({quint8(r)});

        QCOMPARE(af::Elimina(az->db(), d.nID, AziendaFatture::stato(0, qint16(segno))), eliminato);

        QCOMPARE(az->messaggi.testi(), domande);
        QCOMPARE(az->messaggi.richieste().first().stile, 4 + 48 + 256);
        if (domande.size() > 1)
            QCOMPARE(az->messaggi.richieste().at(1).stile, 4 + 32);
        QCOMPARE(az->conteggio("FattureEmesse"), eliminato ? 0 : 1);
        QCOMPARE(az->conteggio("FattureEmesseDettaglioIva"), eliminato ? 0 : 2);
        QCOMPARE(az->conteggio("DatiSupplementari"), eliminato ? 0 : 2);
        QCOMPARE(az->conteggio("FattureElettroniche", "IDFatturaEmessa = ?", {d.nID}), eliminato ? 0 : 1);
        QCOMPARE(az->conteggio("FattureElettroniche", "IDFatturaEmessa = ?", {-d.nID}), 1);
        QCOMPARE(az->conteggio("ImportiDaFatturare", "IDFatturaEmessa = 0"), liberi);
        QCOMPARE(az->conteggio("ImportiDaFatturare"), eliminato ? liberi : 3);
        // The management datum goes with its charge, or stays with it.
        QCOMPARE(az->conteggio("AltriDatiGestionali"), !eliminato || liberi ? 1 : 0);
    }

    // TD16: the copy of the received file goes after the commit and the
    // journal marks the received invoice as not processed again; a copy
    // already missing leaves the mark.
    void td16_data()
    {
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
        if (sezionale == 7)
            az->datoGestionale(d.righe.back().nIdImportoDaFatturare, d.nID, QStringLiteral("FILE_ORIG"), NomeRicevuto);
        az->diario(NomeRicevuto, true);
        const QString file = az->cartellaReverse() + NomeRicevuto;
        if (copia) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("<fattura/>");
        }
        if (guasto)
            az->guasto(QStringLiteral("FattureEmesse"), QStringLiteral("DELETE"));
        az->messaggi.rispondi({vbYes, vbYes});

        QCOMPARE(af::Elimina(az->db(), d.nID, AziendaFatture::stato(quint8(sezionale))), !guasto);

        QCOMPARE(az->valore("SELECT Elaborato FROM DiarioFlussiSDIDettagli").toInt(), elaborato);
        QCOMPARE(QFileInfo::exists(file), copiaRimasta);
        QCOMPARE(az->conteggio("FattureEmesse"), guasto ? 1 : 0);
        if (guasto) {
            QCOMPARE(az->messaggi.testi().last(), QStringLiteral("Errore durante l'elaborazione dei dati!"));
            QCOMPARE(az->messaggi.ultima().stile, 16);
            QCOMPARE(az->conteggio("ImportiDaFatturare", "IDFatturaEmessa = ?", {d.nID}), 3);
        }
    }

    // Another user records a collection, makes the e-invoice or deletes the
    // document while the confirmation is on screen: the guards run again
    // inside the deletion's transaction.
    void nelFrattempo_data()
    {
        QTest::addColumn<int>("caso");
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
        const QString file = az->fileAzienda();
        QStringList testi;
        tqSistema::ImpostaRisponditoreMessaggi([&](const tqSistema::RichiestaMessaggio &r) -> quint8 {
            testi << r.testo;
            if (r.testo == Conferma) {
                auto altro = tg::Connessione::Apri(file);
                if (caso == 0)
                    altro->Esegui(QStringLiteral("INSERT INTO Incassi (IDFatturaEmessa, Importo) VALUES (?, 1)"),
                                  {d.nID});
                else if (caso == 1)
                    altro->Esegui(QStringLiteral("INSERT INTO FattureElettroniche (IDFatturaEmessa, NomeFile) "
                                                 "VALUES (?, 'IT01234567890_00002.xml')"),
                                  {d.nID});
                else
                    altro->Esegui(QStringLiteral("DELETE FROM FattureEmesse WHERE ID = ?"), {d.nID});
                altro->Chiudi();
            }
            return vbYes;
        });

        QVERIFY(!af::Elimina(az->db(), d.nID, AziendaFatture::stato()));

        QCOMPARE(testi.size(), 3);
        QVERIFY2(testi.last().startsWith(messaggio), qPrintable(testi.last()));
        QCOMPARE(az->conteggio("FattureEmesse"), documenti);
        QCOMPARE(az->conteggio("ImportiDaFatturare", "IDFatturaEmessa = ?", {d.nID}), 3);
    }

    void giaEliminato()
    {
        const DocumentoFattura d = salvato();
        az->db()->Esegui(QStringLiteral("DELETE FROM FattureEmesse"));
        QVERIFY(!af::Elimina(az->db(), d.nID, AziendaFatture::stato()));
        QCOMPARE(az->messaggi.testi(), QStringList{af::MessaggioDocumentoEliminato});
    }
};

QTEST_MAIN(tst_eliminazionefattura)
#include "tst_eliminazionefattura.moc"
