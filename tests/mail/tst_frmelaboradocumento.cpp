// The merge window offscreen, on a real company and a real catalogue: a
// document loaded (message, title and notes, one customer's name or the
// count, the list link and "Elimina salto pagina", the e-mail caption, a
// fresh working copy), the print run (Elaborato.rtf byte for byte, with and
// without page breaks, replaced whole, opened with the desktop's program),
// the markers, no customer, the notes once per load, the e-mail run through
// a real SMTP server (notes only for what left), a missing file and an
// empty catalogue.
#include "support/FinestraDiProva.h"
#include "support/UnioneDiProva.h"

#include "common/Impostazioni.h"
#include "common/Orologio.h"
#include "common/ValoriSessione.h"
#include "common/tqVersioni.h"
#include "mail/DocumentoElaborato.h"
#include "mail/OspiteSelezionati.h"
#include "mail/frmElaboraDocumento.h"
#include "mail/mEditor.h"
#include "shell/RegistroFinestre.h"
#include "shell/ServiziShell.h"
#include "support/RaccoltaProve.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QtTest>

namespace tst_frmelaboradocumento {

namespace tg = tqGestioneTabelle;

namespace {

// Separator the expected texts are built with: a message added to the existing note "Vecchia" is
// expected as "Vecchia", carriage return, line feed, message.
const QString A = QStringLiteral("\r\n");
// The date comes from the clock fixed in init() and "Lettera" from the title given to
// documentoStandard() there, so a change to either has to be made here too.
const QString Messaggio = QStringLiteral("05/03/2024 - Invio comunicazione: Lettera");

// A file that cannot be opened gives "<mancante>" instead of empty bytes, so in a failed
// comparison a missing output can be told from an empty one.
QByteArray Leggi(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<mancante>");
}

} // namespace

// init() builds a new company, catalogue document and window for each test and data row. A test
// first adjusts selection, mode or document, then calls apri() to load and elabora() to run, and
// reads the outcome from files, recorded messages and database.
class TestFrmElaboraDocumento : public QObject
{
    Q_OBJECT

    std::unique_ptr<AziendaUnione> m_a;
    // Depends on m_a, whose message recorder it is given by address. It is declared after m_a and
    // reset before it, so the window is gone before the company.
    std::unique_ptr<FinestraDiProva<frmElaboraDocumento>> m_f;
    // Addresses the window asked the desktop to open, in order of request; an empty list means
    // that no output was shown.
    QList<QUrl> m_aperti;
    // The handler found by init(), kept because the services are reached through a static call and
    // would otherwise hold a lambda with this object's pointer after the test.
    std::function<bool(const QUrl &)> m_apriPrima;
    // Key handed to apriRecord(). A test that needs another document overwrites it before it calls
    // apri().
    qint32 m_lettera = 0;

    // Numbers used below: 0 title, 1 catalogue notes, 2 link to the customer list, 4 link that
    // starts the run, 5 expected hidden once a run or an edit is over, 6 recipients.
    QLabel *etichetta(int n) const { return m_f->controllo<QLabel>(QStringLiteral("etcLabel%1").arg(n)); }
    // 0 makes the run print to a file, 1 makes it send e-mail. Tests set it before apri(), because
    // the caption and the page break box are already checked after the load.
    void modalita(int n) { mDittaInLinea::ValoreSessione(QStringLiteral("ModalitaInvio"), qint16(n)); }
    // Opens the window, requires a start without messages and loads the document. A failed
    // comparison returns from this helper alone, before apriRecord(); the calling test goes on,
    // already marked as failed.
    void apri()
    {
        m_f->apri();
        QCOMPARE(m_f->messaggiAvvio(), QStringList());
        m_f->apriRecord(m_lettera);
    }
    // Starts the run as a user would, with a click on the link; the tests look at files and
    // messages as soon as it returns.
    void elabora() const { QTest::mouseClick(etichetta(4), Qt::LeftButton); }
    void registra() const { m_f->controllo<QCheckBox>(QStringLiteral("chkRegistra"))->setChecked(true); }

private slots:
    // The company comes first because the window needs its data and message recorder, and the
    // clock is fixed before a load can put the date into the message.
    void init()
    {
        m_a = std::make_unique<AziendaUnione>();
        m_a->copiaPagine({QStringLiteral("mnuElaboraDocumento.HTM")});
        m_lettera = m_a->documentoStandard(1, QStringLiteral("Lettera"), AziendaUnione::Documento(),
                                           QStringLiteral("Per i clienti & fornitori"));
        Orologio::Imposta([] { return QDateTime(QDate(2024, 3, 5), QTime(9, 0)); });
        // The mode is a session value, so an e-mail test would otherwise pass its 1 on to the next
        // test.
        modalita(0);
        m_aperti.clear();
        m_apriPrima = MainModulo::Servizi().ApriCollegamento;
        // Records the address and answers true, as if the program had opened, so no viewer starts
        // during the tests.
        MainModulo::Servizi().ApriCollegamento = [this](const QUrl &u) {
            m_aperti << u;
            return true;
        };
        // An output left by the previous test would make the checks on the file's existence
        // meaningless.
        QFile::remove(frmElaboraDocumento::FileElaborato());
        m_f = std::make_unique<FinestraDiProva<frmElaboraDocumento>>(&m_a->messaggi);
    }
    // Undoes init() in reverse where it matters: the window closes while its company still exists,
    // then the link handler and the clock are given back, and the company goes last.
    void cleanup()
    {
        m_f.reset();
        MainModulo::Servizi().ApriCollegamento = m_apriPrima;
        Orologio::Imposta({});
        RegistroFinestre::Azzera();
        m_a.reset();
    }

    // "beta" narrows the selection to one customer, "tutti" keeps the three the company starts
    // with. The list link goes with more than one customer; the page break box needs mode 0 as
    // well.
    void caricamento_data()
    {
        QTest::addColumn<QString>("clienti");
        QTest::addColumn<int>("modo");
        QTest::addColumn<QString>("destinatari");
        QTest::addColumn<bool>("elenco");
        QTest::addColumn<bool>("pagina");
        QTest::addColumn<QString>("esegui");
        const QString stampa = QStringLiteral("Apri documento elaborato per visualizzarlo e/o stamparlo");
        const QString email = QStringLiteral("Invia E-Mail con Documento in Allegato");
        // The ampersand must reach the label single and unescaped: "Beta & Figli", just as the
        // customer is named.
        QTest::newRow("un cliente, la & come e'") << "beta" << 0 << "Beta & Figli" << false << false << stampa;
        QTest::newRow("tre clienti") << "tutti" << 0 << "Numero Clienti attualmemte selezionati: 3" << true << true
                                     << stampa;
        QTest::newRow("tre clienti per e-mail")
            << "tutti" << 1 << "Numero Clienti attualmemte selezionati: 3" << true << false << email;
        QTest::newRow("un cliente per e-mail") << "beta" << 1 << "Beta & Figli" << false << false << email;
    }
    void caricamento()
    {
        QFETCH(QString, clienti);
        QFETCH(int, modo);
        QFETCH(QString, destinatari);
        QFETCH(bool, elenco);
        QFETCH(bool, pagina);
        QFETCH(QString, esegui);
        // Has to precede apri(), since the recipients label is filled by the load.
        if (clienti == QLatin1String("beta"))
            m_a->seleziona({m_a->beta});
        modalita(modo);
        // An earlier output and an edited working copy go at the load.
        QVERIFY(QFile(frmElaboraDocumento::FileElaborato()).open(QIODevice::WriteOnly));
        {
            // The inner block closes the file before the load has to replace it.
            QFile t(frmElaboraDocumento::FileTemporaneo());
            QVERIFY(t.open(QIODevice::WriteOnly));
            t.write("modificato");
        }
        apri();
        QCOMPARE(m_a->messaggi.testi(), QStringList());
        QCOMPARE(m_f->finestra()->windowTitle(), QStringLiteral("Elabora Documento"));
        QCOMPARE(etichetta(0)->text(), QStringLiteral("Lettera"));
        QCOMPARE(etichetta(1)->text(), QStringLiteral("Per i clienti & fornitori"));
        QCOMPARE(m_f->controllo<QPlainTextEdit>(QStringLiteral("txtMessaggio"))->toPlainText(), Messaggio);
        QCOMPARE(etichetta(6)->text(), destinatari);
        QCOMPARE(etichetta(2)->isVisible(), elenco);
        QCOMPARE(m_f->controllo<QCheckBox>(QStringLiteral("chkPagina"))->isVisible(), pagina);
        QCOMPARE(etichetta(4)->text(), esegui);
        QVERIFY(m_f->controllo<QCheckBox>(QStringLiteral("chkRegistra"))->isEnabled());
        QVERIFY(!m_f->controllo<QCheckBox>(QStringLiteral("chkRegistra"))->isChecked());
        // The catalogue's bytes are back in place of "modificato", which shows that a load does
        // not reuse an edited working copy.
        QCOMPARE(Leggi(frmElaboraDocumento::FileTemporaneo()), AziendaUnione::Documento());
        QVERIFY(!QFile::exists(frmElaboraDocumento::FileElaborato()));
        // The working files are this user's own.
        QVERIFY(frmElaboraDocumento::FileTemporaneo().startsWith(tqVersioni::CartellaTemp()));
        QVERIFY(!QFile::exists(m_a->cartellaDocumenti() + QStringLiteral("Temporaneo.rtf")));
        // The check list reports its count to this window.
        QVERIFY(!ClientiSelezionatiOspite::EmailInterno());
        // The cast turns the window into its OspiteSelezionati base, the type in which the host is
        // registered.
        QCOMPARE(ClientiSelezionatiOspite::Ospite(), static_cast<OspiteSelezionati *>(m_f->finestra()));
        // 2 matches neither selection used by the rows (one or three customers), so the label can
        // show it only if this call reached the window.
        ClientiSelezionatiOspite::Ospite()->VisualizzaSelezionati(2);
        QCOMPARE(etichetta(6)->text(), QStringLiteral("Numero Clienti attualmemte selezionati: 2"));
    }

    // Head, one copy of the body per customer by name, tail: byte for byte;
    // a second run replaces the file whole.
    void stampa_data()
    {
        QTest::addColumn<bool>("senzaSalto");
        QTest::newRow("con salto pagina") << false;
        QTest::newRow("elimina salto pagina") << true;
    }
    void stampa()
    {
        QFETCH(bool, senzaSalto);
        apri();
        m_f->controllo<QCheckBox>(QStringLiteral("chkPagina"))->setChecked(senzaSalto);
        elabora();
        QCOMPARE(m_a->messaggi.testi(), QStringList());
        // The break stands between copies and not after the last: three customers give Alfa,
        // break, Beta, break, Gamma, then the tail.
        const QByteArray salto = senzaSalto ? QByteArray() : QByteArray("\\page ");
        QCOMPARE(Leggi(frmElaboraDocumento::FileElaborato()),
                 AziendaUnione::Testa() + AziendaUnione::CorpoDi("Alfa Srl", "alfa@example.it") + salto +
                     AziendaUnione::CorpoDi("Beta & Figli", "beta@PEC.example.it") + salto +
                     AziendaUnione::CorpoDi("Gamma", "") + AziendaUnione::Coda());
        // Comparing the whole list also proves that the file was opened once and not once per
        // customer.
        QCOMPARE(m_aperti, QList<QUrl>{QUrl::fromLocalFile(frmElaboraDocumento::FileElaborato())});
        QVERIFY(etichetta(4)->isVisible());
        QVERIFY(!etichetta(5)->isVisible());

        // One customer leaves no place for a page break, so both rows expect the same bytes. The
        // result is shorter than the first output, so a file not cut to its new length would show
        // old text at the end.
        m_a->seleziona({m_a->gamma});
        elabora();
        QCOMPARE(Leggi(frmElaboraDocumento::FileElaborato()),
                 AziendaUnione::Testa() + AziendaUnione::CorpoDi("Gamma", "") + AziendaUnione::Coda());
    }

    // Markers in any case are found; a missing one stops the run with no
    // output and no note.
    void marcatori_data()
    {
        QTest::addColumn<QByteArray>("documento");
        // Empty means that the run must stop; otherwise these are the exact bytes of the output.
        QTest::addColumn<QByteArray>("elaborato");
        // The text between the markers is "@001Nominativo;", which becomes "Alfa Srl;". The
        // markers themselves vanish and what stands outside them is kept.
        QTest::newRow("minuscole") << QByteArray("{\\rtf1 [@iniziodocumento]@001Nominativo;[@finedocumento]}")
                                   << QByteArray("{\\rtf1 Alfa Srl;}");
        QTest::newRow("senza fine") << QByteArray("{\\rtf1 [@INIZIODOCUMENTO]@001Nominativo}") << QByteArray();
        // Both markers are present here, so looking for each by itself is not enough: their order
        // counts too.
        QTest::newRow("fine prima dell'inizio")
            << QByteArray("{\\rtf1 [@FINEDOCUMENTO]@001Nominativo[@INIZIODOCUMENTO]}") << QByteArray();
    }
    void marcatori()
    {
        QFETCH(QByteArray, documento);
        QFETCH(QByteArray, elaborato);
        // With a single customer the expected output is one copy of the body, without page breaks.
        m_a->seleziona({m_a->alfa});
        m_lettera = m_a->documentoStandard(2, QStringLiteral("Circolare"), documento);
        apri();
        // Ticked on purpose: the missing note checked below then proves that the stopped run wrote
        // none, not that none was asked for.
        registra();
        elabora();
        if (elaborato.isEmpty()) {
            QCOMPARE(m_a->messaggi.testi(), QStringList{DocumentoElaborato::MessaggioMarcatori});
            QCOMPARE(m_a->messaggi.ultima().stile, 16);
            QCOMPARE(m_a->messaggi.ultima().titolo, QStringLiteral("Elabora Documento"));
            QVERIFY(!QFile::exists(frmElaboraDocumento::FileElaborato()));
            QVERIFY(m_aperti.isEmpty());
            QVERIFY(m_a->nota(m_a->alfa).isNull());
            // The link is back after a refused run, so the user can try again.
            QVERIFY(etichetta(4)->isVisible());
        } else {
            QCOMPARE(m_a->messaggi.testi(), QStringList());
            QCOMPARE(Leggi(frmElaboraDocumento::FileElaborato()), elaborato);
        }
    }

    // "ModificaDocumento" edits the working copy in the editor (a real
    // script here); the run merges the edited copy, the catalogue's file
    // stays as it was.
    void modificaDocumento()
    {
        QTemporaryDir dir;
        const QString script = dir.filePath(QStringLiteral("editor.sh"));
        {
            // The script is closed before its permissions are set and before it is started, so its
            // text is complete on disk by then.
            QFile f(script);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // Changes the first "Gentile" on each line to "Caro" in the file given as first
            // argument, in place.
            f.write("#!/bin/sh\nsed -i 's/Gentile/Caro/' \"$1\"\n");
            f.close();
            QVERIFY(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        }
        // The quotes keep a script path with blanks in one piece; %f is where the command receives
        // the working copy, which the script reads as $1.
        Impostazioni::ScriviTesto(Impostazioni::ChiaveProgramma, mEditor::ImpostazioneEditor,
                                  QLatin1Char('"') + script + QStringLiteral("\" %f"));
        m_a->seleziona({m_a->alfa});
        apri();
        m_f->comando(QStringLiteral("#CMD:ModificaDocumento"));
        // Removed before the first comparison, because a failing one returns at once and would
        // leave the script configured for later tests.
        Impostazioni::Elimina(Impostazioni::ChiaveProgramma, mEditor::ImpostazioneEditor);
        QCOMPARE(m_a->messaggi.testi(), QStringList());
        QVERIFY(!etichetta(5)->isVisible());
        elabora();
        // The change must appear in the merged body, which shows that the run reads the working
        // copy and not the catalogue's file.
        QCOMPARE(Leggi(frmElaboraDocumento::FileElaborato()),
                 AziendaUnione::Testa() +
                     AziendaUnione::CorpoDi("Alfa Srl", "alfa@example.it").replace("Gentile", "Caro") +
                     AziendaUnione::Coda());
        QCOMPARE(Leggi(m_a->cartellaDocumenti() + QStringLiteral("LETTERA.rtf")), AziendaUnione::Documento());
    }

    // The selection is emptied after the load, so the run must look at it again instead of relying
    // on the three customers found at the start.
    void nessunCliente()
    {
        apri();
        m_a->seleziona({});
        elabora();
        QCOMPARE(m_a->messaggi.testi(), QStringList{QStringLiteral("Nessun cliente selezionato!")});
        QCOMPARE(m_a->messaggi.ultima().stile, 48);
        QVERIFY(!QFile::exists(frmElaboraDocumento::FileElaborato()));
    }

    // The message goes to the notes once per load: a new row, an empty
    // (null) note without a line break before, an existing note with one.
    void note()
    {
        // The three starting cases: Alfa has no row, Beta a row with a null note, Gamma a row with
        // text.
        m_a->InserisciRiga(QStringLiteral("RubricaNote"),
                           {{QStringLiteral("IDRubrica"), m_a->beta}, {QStringLiteral("Note"), QVariant()}});
        m_a->InserisciRiga(QStringLiteral("RubricaNote"), {{QStringLiteral("IDRubrica"), m_a->gamma},
                                                           {QStringLiteral("Note"), QStringLiteral("Vecchia")}});
        apri();
        registra();
        elabora();
        QCOMPARE(m_a->messaggi.testi(), QStringList());
        QCOMPARE(m_a->nota(m_a->alfa).toString(), Messaggio);
        QCOMPARE(m_a->nota(m_a->beta).toString(), Messaggio);
        QCOMPARE(m_a->nota(m_a->gamma).toString(), QStringLiteral("Vecchia") + A + Messaggio);
        // Once the notes are written the box is cleared and disabled, which is what keeps a second
        // run from adding the message again.
        QVERIFY(!m_f->controllo<QCheckBox>(QStringLiteral("chkRegistra"))->isEnabled());
        QVERIFY(!m_f->controllo<QCheckBox>(QStringLiteral("chkRegistra"))->isChecked());
        // Two rows existed and one was added for Alfa; Beta and Gamma were updated in place.
        QCOMPARE(m_a->db()->Valore(QStringLiteral("SELECT COUNT(*) FROM RubricaNote")).toInt(), 3);

        // A second run of the same load writes nothing more.
        elabora();
        QCOMPARE(m_a->nota(m_a->gamma).toString(), QStringLiteral("Vecchia") + A + Messaggio);

        // A new load enables it again.
        m_f->annulla();
        // Loading also fills txtMessaggio again, so the edited text below has to be set after this
        // call.
        m_f->apriRecord(m_lettera);
        registra();
        m_f->controllo<QPlainTextEdit>(QStringLiteral("txtMessaggio"))->setPlainText(QStringLiteral("Seconda"));
        elabora();
        // Alfa's row exists by now, so the new text goes on its own line after the first message:
        // the run takes what stands in the box, not the proposed text.
        QCOMPARE(m_a->nota(m_a->alfa).toString(), Messaggio + A + QStringLiteral("Seconda"));
    }

    // A note that cannot be written leaves every note as it was (one
    // transaction), is told, and the box stays ticked for another try.
    void noteNonScritte()
    {
        // Refuses the insert for Gamma alone. If the customers are taken by name, as in the
        // printed output, Alfa and Beta already have their rows by then and must lose them again.
        m_a->db()->Esegui(QStringLiteral("CREATE TRIGGER RifiutaNota BEFORE INSERT ON RubricaNote WHEN "
                                         "NEW.IDRubrica = %1 BEGIN SELECT RAISE(ABORT, 'nota rifiutata'); END")
                              .arg(m_a->gamma));
        apri();
        registra();
        elabora();
        QCOMPARE(m_a->messaggi.conteggio(), 1);
        QCOMPARE(m_a->messaggi.ultima().stile, 48);
        QVERIFY(m_a->nota(m_a->alfa).isNull());
        QVERIFY(m_a->nota(m_a->beta).isNull());
        // Counts rows as well as reading the notes, because an empty row left behind would also
        // read as null.
        QCOMPARE(m_a->db()->Valore(QStringLiteral("SELECT COUNT(*) FROM RubricaNote")).toInt(), 0);
        QVERIFY(m_f->controllo<QCheckBox>(QStringLiteral("chkRegistra"))->isChecked());
        QVERIFY(m_f->controllo<QCheckBox>(QStringLiteral("chkRegistra"))->isEnabled());
        // The output was written all the same.
        QVERIFY(QFile::exists(frmElaboraDocumento::FileElaborato()));
    }

    // By e-mail: the question first; No sends nothing and writes no note;
    // Si sends to each customer in turn, the notes only to those whose
    // message left.
    void email_data()
    {
        // Answers in the order of the messages: the question for the whole run first, then
        // whatever is shown for the single customers.
        QTest::addColumn<QList<int>>("risposte");
        QTest::addColumn<int>("inviate");
        // Positions in the list Alfa, Beta, Gamma used at the end of the test, not record keys.
        QTest::addColumn<QList<int>>("conNota");
        QTest::newRow("no alla domanda") << QList<int>{tqSistema::vbNo} << 0 << QList<int>{};
        // Yes to the run, Yes for Alfa, No for Beta, and OK to the message for Gamma, who has no
        // address. One message leaves and one note is written.
        QTest::newRow("si, si, no") << QList<int>{tqSistema::vbYes, tqSistema::vbYes, tqSistema::vbNo, tqSistema::vbOK}
                                    << 1 << QList<int>{0};
        // Cancel at the first customer ends the whole run: two messages are shown and Beta and
        // Gamma are not reached.
        QTest::newRow("si, annulla") << QList<int>{tqSistema::vbYes, tqSistema::vbCancel} << 0 << QList<int>{};
    }
    void email()
    {
        QFETCH(QList<int>, risposte);
        QFETCH(int, inviate);
        QFETCH(QList<int>, conNota);
        PostaDiProva posta;
        modalita(1);
        apri();
        registra();
        for (const int r : risposte)
            m_a->messaggi.rispondi({quint8(r)});
        elabora();
        const QStringList testi = m_a->messaggi.testi();
        QCOMPARE(testi.value(0), QStringLiteral("Stai per inviare 3 E-Mail.") + A + QStringLiteral("Vuoi continuare?"));
        QCOMPARE(m_a->messaggi.richieste()[0].stile, 36);
        QCOMPARE(m_a->messaggi.richieste()[0].titolo, QStringLiteral("Elabora Documento"));
        // As many messages as answers: no prepared answer is left over and nothing more was shown.
        QCOMPARE(testi.size(), risposte.size());
        const auto buste = posta.server.buste();
        QCOMPARE(int(buste.size()), inviate);
        if (inviate) {
            QCOMPARE(buste[0].intestazioni.value(QStringLiteral("Subject")), QStringLiteral("Lettera"));
            QCOMPARE(buste[0].allegati.size(), 1);
            QCOMPARE(buste[0].allegati[0].nome, QStringLiteral("Lettera.rtf"));
            // The attachment is a complete document holding Alfa's copy alone, unlike the print
            // run, which joins the customers in one file.
            QCOMPARE(buste[0].allegati[0].dati, AziendaUnione::CopiaDi("Alfa Srl", "alfa@example.it"));
        }
        const QList<qint32> clienti = {m_a->alfa, m_a->beta, m_a->gamma};
        // A null note is required exactly where the position is not in conNota; with {0}, Alfa
        // must have a note and the other two none.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(m_a->nota(clienti[i]).isNull(), !conNota.contains(i));
        // Sending does not produce the print run's output file.
        QVERIFY(!QFile::exists(frmElaboraDocumento::FileElaborato()));
    }

    // By e-mail, a copy without its markers stops the run at the first
    // customer: the window tells it once the run is over, nothing is sent.
    void emailMarcatoreMancante()
    {
        PostaDiProva posta;
        modalita(1);
        m_lettera = m_a->documentoStandard(2, QStringLiteral("Circolare"),
                                           QByteArray("{\\rtf1 [@INIZIODOCUMENTO]@001Nominativo}"));
        apri();
        registra();
        // One answer is enough, since the run stops before it asks about the first customer.
        m_a->messaggi.rispondi({tqSistema::vbYes});
        elabora();
        QCOMPARE(m_a->messaggi.testi(),
                 (QStringList{QStringLiteral("Stai per inviare 3 E-Mail.") + A + QStringLiteral("Vuoi continuare?"),
                              DocumentoElaborato::MessaggioMarcatori}));
        QCOMPARE(m_a->messaggi.ultima().stile, 16);
        // The title is empty here, while the same text in the print run carries "Elabora
        // Documento".
        QCOMPARE(m_a->messaggi.ultima().titolo, QString());
        QVERIFY(posta.server.buste().isEmpty());
        QVERIFY(m_a->nota(m_a->alfa).isNull());
    }

    // A document whose file went missing is told at the load; the run then
    // has no working copy to read.
    void fileMancante()
    {
        // The company was set up in init(), so the catalogue row is still there and points to a
        // file that is gone.
        QVERIFY(QFile::remove(m_a->cartellaDocumenti() + QStringLiteral("LETTERA.rtf")));
        apri();
        const QStringList testi = m_a->messaggi.testi();
        QCOMPARE(testi.size(), 1);
        QVERIFY2(testi[0].startsWith(QStringLiteral("Il file del documento standard non esiste:")),
                 qPrintable(testi[0]));
        QVERIFY(!QFile::exists(frmElaboraDocumento::FileTemporaneo()));
        // Clears the message of the load, so the next comparison sees what the run alone reports.
        m_a->messaggi.azzera();
        elabora();
        QCOMPARE(m_a->messaggi.testi(), QStringList{DocumentoElaborato::MessaggioErroreFile});
        m_a->messaggi.azzera();
        m_f->comando(QStringLiteral("#CMD:ModificaDocumento"));
        QCOMPARE(m_a->messaggi.testi(), QStringList{QStringLiteral("Nessun documento selezionato!")});
    }

    void catalogoVuoto()
    {
        // The rows are deleted through a connection of the test's own, before the window opens and
        // reads the catalogue.
        auto catalogo = tg::Connessione::Apri(m_a->cartellaDocumenti() + QStringLiteral("Catalogo.db"));
        catalogo->Esegui(QStringLiteral("DELETE FROM CatalogoDocumenti"));
        // Calls the window's apri() directly: the helper would go on to load a record, and there
        // is none.
        m_f->apri();
        // Becomes null if the window is deleted, so the wait below can accept a deleted window as
        // well as a hidden one.
        QPointer<QWidget> w = m_f->finestra();
        m_f->comando(QStringLiteral("#CMD:Modifica"));
        QCOMPARE(m_a->messaggi.testi(), QStringList{QStringLiteral("Nessun documento presente!")});
        QCOMPARE(m_a->messaggi.ultima().stile, 48);
        // The window may close after the command has returned, so the event loop is given up to
        // ten seconds.
        QVERIFY(QTest::qWaitFor([&] { return !w || !w->isVisible(); }, 10000));
    }
};

PROVA_MAIN(TestFrmElaboraDocumento)
} // namespace tst_frmelaboradocumento

#include "tst_frmelaboradocumento.moc"
