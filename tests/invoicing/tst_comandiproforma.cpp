// The pro-forma card's commands as its window calls them, over a real company
// database, with the print layouts and the mail window recorded: turning a
// pro-forma into an invoice, the e-mail with its stops, question, attachment
// and texts, the print with its layout chosen from the stored amounts; and
// the list query of the window's side-menu page run on the company schema.
#include "support/ComandiDiProva.h"

#include "common/Recordset.h"
#include "common/tqVersioni.h"
#include "framework/MacroPagina.h"
#include "framework/PaginaMenu.h"
#include "framework/QueryElenco.h"
#include "invoicing/ArchivioProForma.h"
#include "invoicing/ComandiProForma.h"
#include "shell/ServiziShell.h"
#include "support/RaccoltaProve.h"

#include <QFile>
#include <QWidget>
#include <QtTest>

namespace tst_comandiproforma {

namespace {

// The caption comandi() hands to the window; message boxes are expected to carry it as their
// title, except those titled Avvertimento.
const QString Didascalia = QStringLiteral("Fattura Pro-Forma");
const QString Avvertimento = QStringLiteral("Avvertimento");
// Built from the session title set in init(), the default number 12 and the stored date
// 2024-03-05, written day first with dashes. It serves as the tail of the mail's subject and,
// unchanged, as the attachment's base name.
const QString NomeDocumento = QStringLiteral("Fattura Pro-Forma n. 12 del 05-03-2024");

// Gives an empty array when the file cannot be opened, so a missing file shows up as a failed
// comparison with the expected text.
QByteArray Leggi(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A failed QVERIFY leaves only this helper: the row is marked as failed but the calling test goes
// on. The text is flushed when f is destroyed on return.
void Scrivi(const QString &file, const QByteArray &testo)
{
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(testo);
}

// The default is the name the standard pro-forma gets; nomeDocumento() passes others. The temp
// folder and the name are joined with no separator in between.
QString Allegato(const QString &nome = NomeDocumento)
{
    return tqVersioni::CartellaTemp() + nome + QStringLiteral(".pdf");
}

// The fixed path of the print's PDF, as opposed to Allegato(), which depends on the document.
// After a successful mail this file must be gone and its content found under the attachment's
// name.
QString FileLayout()
{
    return tqVersioni::CartellaTemp() + ServiziFatturazione::NomeFileAllegato;
}

} // namespace

// Each test slot runs once per row of its _data twin, and QtTest calls init() and cleanup() around
// every row, so no row may count on what another one inserted. The rows name a case in plain text
// and the test body turns that name into database, session or window state.
class tst_comandiproforma : public QObject
{
    Q_OBJECT

    std::unique_ptr<ComandiDiProva> m_p;
    // Stands in for the window that owns dialogs and prints. The commands get only the raw
    // pointer, and the tests compare it with the owner recorded by the print and by the mail.
    std::unique_ptr<QWidget> m_proprietario;
    // The record current on the window, 0 for none. It is independent of the table: a test can
    // delete the row and leave this ID pointing at nothing.
    qint32 m_idRecord = 0;
    // Whether the window shows its list (true) or the record's card (false); the e-mail is refused
    // from the card.
    bool m_elenco = true;

    // Builds fresh commands on the fixture's connection. The two lambdas capture this and read the
    // members when called, so a change of m_idRecord or m_elenco is seen even by commands already
    // built. The result must not be used after cleanup().
    ComandiProForma comandi()
    {
        FinestraProForma f;
        f.proprietario = m_proprietario.get();
        f.cDidascalia = Didascalia;
        f.IDRecord = [this] { return m_idRecord; };
        f.ElencoVisibile = [this] { return m_elenco; };
        return ComandiProForma(m_p->connessione(), f);
    }

    // A pro-forma of customer 7; returns its ID.
    qint32 proForma(qint32 numero = 12, bool fatturata = false, qint64 cliente = 7,
                    const AziendaDiProva::Riga &importi = {})
    {
        // PartitaChiusa is what marks the pro-forma as already invoiced. The amount goes through
        // Currency, so the stored form is the one the program itself uses.
        AziendaDiProva::Riga r{{QStringLiteral("codRubrica"), cliente},
                               {QStringLiteral("NumeroDocumento"), numero},
                               {QStringLiteral("DataDocumento"), QStringLiteral("2024-03-05")},
                               {QStringLiteral("PartitaChiusa"), fatturata},
                               {QStringLiteral("Importo"), ComandiDiProva::euro("244,00").comeVariant()}};
        // The caller's columns go in after the defaults and are written by the same insert, such
        // as a Cassa1 of 0,01 from stampa().
        for (auto i = importi.cbegin(); i != importi.cend(); ++i)
            r.insert(i.key(), i.value());
        return m_p->InserisciRiga(QStringLiteral("FattureProForma"), r);
    }

    // A line of the pro-forma that went into an issued document.
    void riga(qint32 idProForma, qint32 idFattura, const char *importo)
    {
        // The row ties a pro-forma to an issued document through its two IDs. Several rows may
        // name the same pair, which is how fatturaImmediata() gets one invoice reached by two
        // lines.
        m_p->InserisciRiga(QStringLiteral("ImportiDaFatturare"),
                           {{QStringLiteral("codRubrica"), 7},
                            {QStringLiteral("RigaInFattura"), QStringLiteral("Assistenza")},
                            {QStringLiteral("Importo"), ComandiDiProva::euro(importo).comeVariant()},
                            {QStringLiteral("IDFatturaProForma"), idProForma},
                            {QStringLiteral("IDFatturaEmessa"), idFattura}});
    }

    // Customer 7 with the address, the company's signature, its pro-forma
    // n. 12 of 05/03/2024 current on the list.
    qint32 proFormaSullElenco(const QString &email = QStringLiteral("cliente@esempio.it"))
    {
        // Only this customer and one company-data row exist afterwards, because init() has emptied
        // DatiStudio. Tests that need no such row must do their own set-up, as inviaEMail() does.
        m_p->cliente(7, QStringLiteral("Rossi S.r.l."), email);
        m_p->datiStudio(QStringLiteral("Studio Alfa - tel. 06 123456"));
        m_idRecord = proForma();
        return m_idRecord;
    }

    // Sets both sources of the document's title: the session value, which wins, and the company's
    // own, used when the session holds none. The company data are replaced as a whole, so the
    // current ones are copied first and only the title is changed.
    void titoli(const QString &sessione, const QString &azienda)
    {
        mDittaInLinea::DatiAziendaInLinea d = mDittaInLinea::DatiAzienda();
        d.TitoloProForma = azienda;
        mDittaInLinea::AggiornaDatiAzienda(d, QStringLiteral("Studio Alfa"));
        mDittaInLinea::ValoreSessione(QStringLiteral("DescrizioneProForma"), sessione);
    }

private slots:
    void init()
    {
        m_p = std::make_unique<ComandiDiProva>();
        m_proprietario = std::make_unique<QWidget>();
        m_idRecord = 0;
        m_elenco = true;
        // Leaves the table without rows, so that a test decides for itself whether company data
        // exist.
        m_p->connessione()->Esegui(QStringLiteral("DELETE FROM DatiStudio"));
        // The two titles differ on purpose: a name starting with "Pro-forma" can only come from
        // the company's title, one starting with "Fattura Pro-Forma" from the session.
        titoli(QStringLiteral("Fattura Pro-Forma"), QStringLiteral("Pro-forma"));
        // Several tests assert that these files do not exist, so what an earlier row or run left
        // would make them fail.
        QFile::remove(FileLayout());
        QFile::remove(Allegato());
    }
    void cleanup()
    {
        // The widget goes before the fixture, the reverse of the order in which init() made them.
        m_proprietario.reset();
        m_p.reset();
    }

    // ---- FatturaImmediata ----

    void fatturaImmediata_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<bool>("annullato");
        QTest::addColumn<QString>("messaggio");
        QTest::addColumn<bool>("passaLaProForma");
        // Three lines lead to two documents, each listed once with its own total (122,00, not the
        // line's 100,00) and the credit note with a minus sign. Number 4 comes before number 2, so
        // the list is not sorted by number.
        QTest::newRow("fatturata, con una nota di credito")
            << "fatturata" << true
            << ComandiProForma::MessaggioFatturata + QStringLiteral("\r\nFattura n. 4 del 15/03/2024 di Euro 122,00\r\n"
                                                                    "Fattura n. 2 del 20/03/2024 di Euro -50,00\r\n")
            << false;
        // The free pro-forma is the one case where its ID reaches the session; the two cases below
        // must end with 0 there and no message.
        QTest::newRow("da fatturare") << "libera" << false << QString() << true;
        QTest::newRow("nessuna pro-forma corrente") << "nessuna" << false << QString() << false;
        QTest::newRow("eliminata da un altro utente") << "eliminata" << false << QString() << false;
    }
    // Runs the menu link and checks both of its outcomes: a true result means the link was
    // cancelled with a message, a false one lets the menu go on, with the pro-forma to invoice
    // handed over through the session value IDProForma.
    void fatturaImmediata()
    {
        QFETCH(QString, caso);
        QFETCH(bool, annullato);
        QFETCH(QString, messaggio);
        QFETCH(bool, passaLaProForma);
        m_p->cliente(7, QStringLiteral("Rossi S.r.l."));
        m_idRecord = proForma(12, caso == QLatin1String("fatturata"));
        if (caso == QLatin1String("fatturata")) {
            ComandiDiProva::Documento fattura;
            fattura.codice = 7;
            fattura.numero = 4;
            fattura.importo = ComandiDiProva::euro("122,00");
            // Copies customer and other defaults from the invoice, then makes it a credit note:
            // the amount stays positive at 50,00 and segno -1 turns it into the -50,00 of the
            // message.
            ComandiDiProva::Documento nota = fattura;
            nota.numero = 2;
            nota.data = QDate(2024, 3, 20);
            nota.importo = ComandiDiProva::euro("50,00");
            nota.segno = -1;
            const qint32 idFattura = m_p->documento(fattura);
            const qint32 idNota = m_p->documento(nota);
            riga(m_idRecord, idFattura, "100,00");
            // A second line on the same invoice: it would show up as a repeated entry if the
            // message listed lines instead of documents.
            riga(m_idRecord, idFattura, "0,00");
            riga(m_idRecord, idNota, "-41,00");
        }
        // The row stays in the table; only the window's current record is cleared.
        if (caso == QLatin1String("nessuna"))
            m_idRecord = 0;
        // The opposite case: the window still holds the ID, but its row is gone.
        if (caso == QLatin1String("eliminata"))
            m_p->connessione()->Esegui(QStringLiteral("DELETE FROM FattureProForma"));
        // What an earlier hand-over left.
        mDittaInLinea::ValoreSessione(QStringLiteral("IDProForma"), qint32(99));

        QCOMPARE(comandi().MenuComando(0, QStringLiteral("FatturaImmediata")), annullato);

        // Starting from 99 tells three results apart: 99 means the session was not touched, 0 that
        // the old hand-over was cleared, the record's ID that a new one was made.
        const qint32 idProForma = mDittaInLinea::ValoriSessione(QStringLiteral("IDProForma")).toInt();
        if (annullato) {
            QCOMPARE(m_p->messaggi.testi(), QStringList{messaggio});
            QCOMPARE(m_p->messaggi.ultima().stile, 48);
            QCOMPARE(m_p->messaggi.ultima().titolo, Didascalia);
            QCOMPARE(idProForma, 99);
        } else {
            QCOMPARE(m_p->messaggi.conteggio(), 0);
            QCOMPARE(idProForma, passaLaProForma ? m_idRecord : 0);
        }
        // Turning a pro-forma into an invoice neither prints nor mails, whatever the outcome.
        QCOMPARE(m_p->chiamate, QStringList());
    }

    // The frame's own commands and those of other kinds pass through untouched.
    void altriComandi_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("comando");
        // The kind and the name must both match: FatturaImmediata answers to kind 0 and InviaEMail
        // to kind 2, so here each is sent with the other's kind.
        QTest::newRow("FatturaImmediata come comando di finestra") << 2 << "FatturaImmediata";
        QTest::newRow("InviaEMail come collegamento di menu") << 0 << "InviaEMail";
        QTest::newRow("Stampa") << 2 << "Stampa";
        QTest::newRow("Elimina") << 2 << "Elimina";
    }
    void altriComandi()
    {
        QFETCH(int, tipo);
        QFETCH(QString, comando);
        // The pro-forma is complete and could be mailed or invoiced, so a command wrongly taken up
        // would leave a message, a recorded call or a changed session value.
        proFormaSullElenco();
        mDittaInLinea::ValoreSessione(QStringLiteral("IDProForma"), qint32(99));
        QCOMPARE(comandi().MenuComando(tipo, comando), false);
        QCOMPARE(mDittaInLinea::ValoriSessione(QStringLiteral("IDProForma")).toInt(), 99);
        QCOMPARE(m_p->messaggi.conteggio(), 0);
        QCOMPARE(m_p->chiamate, QStringList());
    }

    // ---- E-mail ----

    // The stops before the mail window, in their order: each one's message
    // alone, nothing printed (or, for the missing PDF, no file left), no mail.
    void eMailInterrotta_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QStringList>("messaggi");
        QTest::addColumn<int>("stile");
        QTest::addColumn<QString>("titolo");
        QTest::addColumn<QStringList>("chiamate");
        const QString fuoriContesto = ComandiProForma::MessaggioOperazioneNonConsentita;
        const QString nessuno = QStringLiteral("Nessun documento da inviare o documento non selezionato!");
        const QString senzaIndirizzo = QStringLiteral("Indirizzo E-Mail destinatario non disponibile in Rubrica!");
        const QString domanda =
            QStringLiteral("Stai per inviare una E-Mail all'indirizzo cliente@esempio.it\nVuoi continuare?");
        // This stop shows no message of its own, so the style and title in the row are
        // placeholders that the test does not compare.
        QTest::newRow("libreria di stampa superata") << "libreria" << QStringList() << 0 << QString() << QStringList();
        QTest::newRow("scheda mostrata") << "scheda" << QStringList{fuoriContesto} << 48 << Avvertimento
                                         << QStringList();
        // Two stops apply at once; getting only the card's message proves that the view is checked
        // before the record.
        QTest::newRow("scheda mostrata, nessuna pro-forma")
            << "schedaVuota" << QStringList{fuoriContesto} << 48 << Avvertimento << QStringList();
        QTest::newRow("nessuna pro-forma") << "nessuna" << QStringList{nessuno} << 16 << Didascalia << QStringList();
        QTest::newRow("cliente senza indirizzo")
            << "senzaIndirizzo" << QStringList{senzaIndirizzo} << 48 << Avvertimento << QStringList();
        // A pro-forma whose customer row is missing ends in the same message as one whose customer
        // has no address.
        QTest::newRow("cliente che non c'è più")
            << "senzaCliente" << QStringList{senzaIndirizzo} << 48 << Avvertimento << QStringList();
        // The stop that comes after the question, hence two messages and one print. The ID is not
        // known when the table is built, so %1 is filled in by the test.
        QTest::newRow("nessun pdf prodotto")
            << "nessunPdf" << QStringList{domanda, InvioEMailDocumento::MessaggioPdfNonCreato} << 48 << Didascalia
            << QStringList{QStringLiteral("StampaFatturaStandard(%1,pdf)")};
    }
    // Prepares a pro-forma that could be sent, then spoils the one thing the case names, so the
    // stop met is the one under test. A true result means the command was stopped.
    void eMailInterrotta()
    {
        QFETCH(QString, caso);
        QFETCH(QStringList, messaggi);
        QFETCH(int, stile);
        QFETCH(QString, titolo);
        QFETCH(QStringList, chiamate);
        proFormaSullElenco(caso == QLatin1String("senzaIndirizzo") ? QString() : QStringLiteral("cliente@esempio.it"));
        QList<bool> verifiche;
        // Returning true from this hook is what stops the mail. The argument is recorded to check
        // that it was asked exactly once, and with false.
        if (caso == QLatin1String("libreria"))
            MainModulo::Servizi().VerificaLibreriaStampa = [&verifiche](bool lPdf) {
                verifiche << lPdf;
                return true;
            };
        // The prefix covers both "scheda" and "schedaVuota".
        if (caso.startsWith(QLatin1String("scheda")))
            m_elenco = false;
        if (caso == QLatin1String("nessuna") || caso == QLatin1String("schedaVuota"))
            m_idRecord = 0;
        // Done after the set-up, so the pro-forma still refers to customer 7.
        if (caso == QLatin1String("senzaCliente"))
            m_p->connessione()->Esegui(QStringLiteral("DELETE FROM Rubrica"));
        if (caso == QLatin1String("nessunPdf")) {
            // A print that wrote nothing: the file of an earlier one does not pass for it.
            m_p->testoPdf.clear();
            Scrivi(FileLayout(), "stampa precedente");
            // Answers the question with Yes, without which the command would stop before printing.
            m_p->messaggi.rispondi({tqSistema::vbYes});
        }

        QCOMPARE(comandi().MenuComando(2, QStringLiteral("InviaEMail")), true);

        QCOMPARE(m_p->messaggi.testi(), messaggi);
        if (!messaggi.isEmpty()) {
            QCOMPARE(m_p->messaggi.ultima().stile, stile);
            QCOMPARE(m_p->messaggi.ultima().titolo, titolo);
        }
        if (caso == QLatin1String("libreria"))
            QCOMPARE(verifiche, QList<bool>{false});
        for (QString &c : chiamate)
            c = c.arg(m_idRecord);
        // Empty for the stops before the print; for the missing PDF it holds the one print and no
        // mail after it.
        QCOMPARE(m_p->chiamate, chiamate);
        QCOMPARE(m_p->numeroEMail, 0);
        QVERIFY(!QFile::exists(Allegato()));
        QVERIFY(!QFile::exists(FileLayout()));
    }

    // The question, with the certified-mail warning on the upper-cased
    // address; No stops with nothing printed and no file.
    void domanda_data()
    {
        QTest::addColumn<QString>("indirizzo");
        QTest::addColumn<bool>("avviso");
        QTest::newRow("pec in minuscolo") << "studio@pec.esempio.it" << true;
        QTest::newRow("PEC in maiuscolo") << "studio@PEC.IT" << true;
        QTest::newRow("pec nel nome, non nel dominio") << "pec.studio@esempio.it" << false;
        QTest::newRow("indirizzo comune") << "cliente@esempio.it" << false;
    }
    // Answers No and calls the command directly instead of through MenuComando; the true result
    // again means stopped.
    void domanda()
    {
        QFETCH(QString, indirizzo);
        QFETCH(bool, avviso);
        proFormaSullElenco(indirizzo);
        m_p->messaggi.rispondi({tqSistema::vbNo});

        QCOMPARE(comandi().InviaEMail(), true);

        const QString atteso = QStringLiteral("Stai per inviare una E-Mail all'indirizzo ") + indirizzo +
                               (avviso ? QStringLiteral("\nATTENZIONE!\nSi sta inviando ad un indirizzo di Posta "
                                                        "Certificata.\nVerificare se il destinatario consente la "
                                                        "ricezione.")
                                       : QString()) +
                               QStringLiteral("\nVuoi continuare?");
        QCOMPARE(m_p->messaggi.testi(), QStringList{atteso});
        QCOMPARE(m_p->messaggi.ultima().stile, 36);
        QCOMPARE(m_p->messaggi.ultima().titolo, Didascalia);
        QCOMPARE(m_p->chiamate, QStringList());
        QVERIFY(!QFile::exists(Allegato()));
        QVERIFY(!QFile::exists(FileLayout()));
    }

    // Yes: the pro-forma printed to PDF under its name (an older file of the
    // same name replaced), and the mail window's members; the body with the
    // company's signature, an empty one, or no company-data row at all.
    void inviaEMail_data()
    {
        QTest::addColumn<QString>("firma");
        QTest::addColumn<bool>("datiStudio");
        QTest::addColumn<QString>("messaggio");
        QTest::newRow("con la firma") << "Studio Alfa - tel. 06 123456" << true
                                      << "In allegato quanto in oggetto.\n\nStudio Alfa - tel. 06 123456";
        QTest::newRow("firma vuota") << "" << true << "In allegato quanto in oggetto.\n\n";
        // With no company-data row the body ends at its first sentence; when a row exists, two
        // line breaks come before the signature.
        QTest::newRow("senza dati dello studio") << "" << false << "In allegato quanto in oggetto.";
    }
    // Follows a mail that succeeds from the question to the mail window. The customer and
    // pro-forma are inserted here one by one because proFormaSullElenco() would always add a
    // company-data row.
    void inviaEMail()
    {
        QFETCH(QString, firma);
        QFETCH(bool, datiStudio);
        QFETCH(QString, messaggio);
        m_p->cliente(7, QStringLiteral("Rossi S.r.l."), QStringLiteral("cliente@esempio.it"));
        if (datiStudio)
            m_p->datiStudio(firma);
        m_idRecord = proForma();
        // An older attachment with different content; the later comparison with testoPdf fails if
        // it is kept instead of replaced.
        Scrivi(Allegato(), "invio precedente");
        m_p->messaggi.rispondi({tqSistema::vbYes});

        // False is the successful outcome here: nothing stopped the command.
        QCOMPARE(comandi().MenuComando(2, QStringLiteral("InviaEMail")), false);

        // The order matters: the PDF must exist before the mail window receives its path.
        QCOMPARE(m_p->chiamate, (QStringList{QStringLiteral("StampaFatturaStandard(%1,pdf)").arg(m_idRecord),
                                             QStringLiteral("EMail(cliente@esempio.it)")}));
        QVERIFY(!m_p->ultimaStampa.lEmesso);
        QVERIFY(m_p->ultimaStampa.lPdf);
        QCOMPARE(m_p->ultimaStampa.proprietario, m_proprietario.get());
        const auto &m = m_p->ultimaEMail;
        QCOMPARE(m.cEmailDestinatario, QStringLiteral("cliente@esempio.it"));
        QCOMPARE(m.cEmailOggetto, QStringLiteral("Invio ") + NomeDocumento);
        QCOMPARE(m.cEmailMessaggio, messaggio);
        QCOMPARE(m.cEmailFileAllegato, Allegato());
        QCOMPARE(Leggi(Allegato()), m_p->testoPdf.toUtf8());
        // The print's own file must not stay behind once the attachment has its final name.
        QVERIFY(!QFile::exists(FileLayout()));
        QCOMPARE(m.cEmailCCn, QString());
        QVERIFY(m.lConfermaInvio);
        QCOMPARE(m.proprietario, m_proprietario.get());
        // The question is the only message; success is not announced.
        QCOMPARE(m_p->messaggi.conteggio(), 1);
    }

    // The document's name: the session's title of pro-formas, the company's
    // own when the session holds none (an invoice window opened meanwhile
    // emptied it); the subject keeps every character, the attachment's name
    // drops those a file name cannot hold. The print carries the same title.
    void nomeDocumento_data()
    {
        QTest::addColumn<QString>("sessione");
        QTest::addColumn<QString>("titolo");
        QTest::addColumn<QString>("file");
        QTest::newRow("titolo della sessione") << "Fattura Pro-Forma"
                                               << "Fattura Pro-Forma"
                                               << "Fattura Pro-Forma n. 12 del 05-03-2024";
        QTest::newRow("sessione vuota: titolo dell'azienda") << ""
                                                             << "Pro-forma"
                                                             << "Pro-forma n. 12 del 05-03-2024";
        // The characters are dropped, not replaced: the quotes, slash, colon and question mark
        // vanish, so "A/B" becomes AB, while the spaces around them stay.
        QTest::newRow("caratteri non ammessi in un file") << "Avviso \"A/B\": parcella?"
                                                          << "Avviso \"A/B\": parcella?"
                                                          << "Avviso AB parcella n. 12 del 05-03-2024";
    }
    void nomeDocumento()
    {
        QFETCH(QString, sessione);
        QFETCH(QString, titolo);
        QFETCH(QString, file);
        // The company's title is the same in every row, so the first and third rows also prove
        // that a filled session title takes precedence.
        titoli(sessione, QStringLiteral("Pro-forma"));
        proFormaSullElenco();
        m_p->messaggi.rispondi({tqSistema::vbYes});

        QCOMPARE(comandi().InviaEMail(), false);

        QCOMPARE(m_p->ultimaEMail.cEmailOggetto,
                 QStringLiteral("Invio ") + titolo + QStringLiteral(" n. 12 del 05-03-2024"));
        QCOMPARE(m_p->ultimaEMail.cEmailFileAllegato, Allegato(file));
        QVERIFY(QFile::exists(Allegato(file)));
        // The title is optional in the print's parameters; comparing with a filled optional also
        // fails if none was passed. It is the bare title, without number and date.
        QCOMPARE(m_p->ultimaStampa.cTitolo, std::optional<QString>(titolo));
        // init() removes only the attachment with the default name, so the other names are cleaned
        // up here.
        QFile::remove(Allegato(file));
    }

    // ---- Print ----

    // The layout follows the pro-forma's stored amounts, not the company's
    // rates: all 0 (or null) prints plain even when the company has rates.
    void stampa_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("layout");
        QTest::newRow("tutti a zero") << ""
                                      << "StampaFatturaStandard";
        QTest::newRow("valori nulli") << "nulli"
                                      << "StampaFatturaStandard";
        // From here on each row sets a single amount, showing that any one of the four is enough
        // to choose the layout with withholdings.
        QTest::newRow("cassa 1") << "Cassa1"
                                 << "StampaFatturaRitenute";
        QTest::newRow("cassa 2") << "Cassa2"
                                 << "StampaFatturaRitenute";
        QTest::newRow("ritenuta d'acconto") << "RitenutaAcconto"
                                            << "StampaFatturaRitenute";
        QTest::newRow("sola altra ritenuta") << "AltraRitenuta"
                                             << "StampaFatturaRitenute";
    }
    // Stores the four amounts as the row asks and checks which layout is called, and that it is a
    // preview: neither PDF nor any of the archive, mail or consultation flags.
    void stampa()
    {
        QFETCH(QString, campo);
        QFETCH(QString, layout);
        // All four rates are non-zero in every row, so choosing by rates would give the wrong
        // layout in the two rows with zero or null amounts.
        mDittaInLinea::DatiAziendaInLinea d = mDittaInLinea::DatiAzienda();
        d.AliquotaCassa1 = Currency::daUnita(4);
        d.AliquotaCassa2 = Currency::daUnita(2);
        d.AliquotaRitenuta = Currency::daUnita(20);
        d.AliquotaAltraRitenuta = Currency::daUnita(1);
        mDittaInLinea::AggiornaDatiAzienda(d, QStringLiteral("Studio Alfa"));
        m_p->cliente(7, QStringLiteral("Rossi S.r.l."));
        AziendaDiProva::Riga importi;
        // Every column is written explicitly, either as 0 or as NULL, so the result does not
        // depend on the table's defaults.
        for (const char *c : {"Cassa1", "Cassa2", "RitenutaAcconto", "AltraRitenuta"})
            importi.insert(QString::fromLatin1(c),
                           campo == QLatin1String("nulli") ? QVariant() : Currency().comeVariant());
        // One cent is enough: for "Cassa1" the row holds 0,01 there and 0 in the other three, and
        // StampaFatturaRitenute is expected.
        if (!campo.isEmpty() && campo != QLatin1String("nulli"))
            importi.insert(campo, ComandiDiProva::euro("0,01").comeVariant());
        m_idRecord = proForma(12, false, 7, importi);

        auto c = comandi();
        c.Stampa(1); // no other print card
        QCOMPARE(m_p->chiamate, QStringList());
        c.Stampa(0);

        // With layout StampaFatturaStandard and ID 1 the expected entry reads
        // "StampaFatturaStandard(1,anteprima)"; the PDF print of the e-mail tests is recorded with
        // "pdf" in that place.
        QCOMPARE(m_p->chiamate, QStringList{QStringLiteral("%1(%2,anteprima)").arg(layout).arg(m_idRecord)});
        const auto &s = m_p->ultimaStampa;
        QCOMPARE(s.nID, m_idRecord);
        QVERIFY(!s.lEmesso);
        QVERIFY(!s.lPdf);
        QVERIFY(!s.lArchivioDigitale && !s.lInvioEMail && !s.lCartellaConsultazione);
        QCOMPARE(s.proprietario, m_proprietario.get());
        QCOMPARE(m_p->messaggi.conteggio(), 0);
    }

    void stampaRifiutata_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("messaggio");
        QTest::newRow("nessuna pro-forma") << "nessuna" << ComandiProForma::MessaggioNessunaStampa;
        QTest::newRow("eliminata da un altro utente") << "eliminata" << ArchivioProForma::MessaggioProFormaEliminata;
    }
    // Both refusals stop before any layout is called. Here false means not printed, the reverse of
    // InviaEMail, where true means stopped.
    void stampaRifiutata()
    {
        QFETCH(QString, caso);
        QFETCH(QString, messaggio);
        m_p->cliente(7, QStringLiteral("Rossi S.r.l."));
        m_idRecord = proForma();
        if (caso == QLatin1String("nessuna"))
            m_idRecord = 0;
        else
            m_p->connessione()->Esegui(QStringLiteral("DELETE FROM FattureProForma"));

        QCOMPARE(comandi().StampaProForma(false), false);

        QCOMPARE(m_p->messaggi.testi(), QStringList{messaggio});
        QCOMPARE(m_p->messaggi.ultima().stile, 16);
        QCOMPARE(m_p->messaggi.ultima().titolo, Didascalia);
        QCOMPARE(m_p->chiamate, QStringList());
    }

    // ---- Side-menu page ----

    // The page's list query, in every order it offers, runs on the company
    // schema and gives the frame the record's Id and every column the grid
    // shows; the page offers the hand-over link and binds the side note.
    void paginaMenu()
    {
        PaginaMenu pagina;
        QString errore;
        // Reads the real page from the source tree, so changing its query, grid columns or links
        // can break this test without any C++ change.
        QVERIFY2(pagina.LeggiFile(QStringLiteral(VELMORASTI_SOURCE_DIR "/Menu/mnuFatturaProForma.HTM"), &errore),
                 qPrintable(errore));
        m_p->cliente(7, QStringLiteral("Rossi S.r.l."));
        m_p->cliente(8, QStringLiteral("Bianchi"));
        // Two pro-formas of different customers: the query must return both, and the checks below
        // must read number 12 and not simply the first row.
        const qint32 id = proForma(12);
        proForma(13, false, 8);

        // Prepared once, with the session values filled in by the reader; only the ordering
        // changes from one search key to the next.
        const auto parti =
            QueryElenco::Prepara(pagina.Testo(QStringLiteral("SqlSelect")), pagina.Testo(QStringLiteral("SqlFrom")),
                                 pagina.Testo(QStringLiteral("SqlWhere")), MacroPagina::LettoreValoriSessione());
        const int chiavi = pagina.Testo(QStringLiteral("TotaleChiaviRicerca")).toInt();
        // A missing or unreadable count converts to 0, and the loop below would then pass without
        // running any query.
        QVERIFY(chiavi > 0);
        const int colonne = pagina.Testo(QStringLiteral("TotaleColumnGrid")).toInt();
        QCOMPARE(colonne, 4);
        for (int k = 1; k <= chiavi; ++k) {
            const auto q = QueryElenco::Componi(parti, pagina.Testo(QStringLiteral("ChiaveRicerca%1").arg(k)));
            tqGestioneTabelle::Recordset rs(m_p->connessione(), q.testo, q.parametri);
            // Catches a join that loses a pro-forma as well as one that repeats it.
            QCOMPARE(rs.RecordCount(), 2);
            QVERIFY(rs.IndiceCampo(QStringLiteral("Id")) >= 0);
            // Also moves the recordset to that row, which the field reads below rely on, since
            // each ordering may put it in a different place.
            QVERIFY(rs.Find(QStringLiteral("Id = %1").arg(id)));
            QStringList valori;
            for (int c = 1; c <= colonne; ++c) {
                // A column's definition is a list of parts separated by "]["; the second part is
                // the field name the grid asks the query for.
                const QString campo =
                    pagina.Testo(QStringLiteral("ColumnGrid%1").arg(c)).split(QStringLiteral("]["))[1];
                QVERIFY2(rs.IndiceCampo(campo) >= 0, qPrintable(campo));
                valori << rs[campo].Value().toString();
            }
            QCOMPARE(valori.at(0), QStringLiteral("12"));
            // Only the start is compared, so a time part after the date is accepted.
            QVERIFY(valori.at(1).startsWith(QStringLiteral("2024-03-05")));
            QCOMPARE(valori.at(2), QStringLiteral("Rossi S.r.l."));
            // The amount is compared as Currency, because its text form may vary with the way the
            // database returns it.
            QCOMPARE(rs[QStringLiteral("Importo")].Importo(), ComandiDiProva::euro("244,00"));
        }

        QCOMPARE(pagina.Testo(QStringLiteral("TotaleSchedeInput")), QStringLiteral("2"));
        QCOMPARE(pagina.Testo(QStringLiteral("TotaleSchedeStampa")), QStringLiteral("1"));
        bool collegamento = false;
        bool nota = false;
        // Goes through all the page's elements and remembers whether each of the two was met, in
        // whatever order they appear.
        for (int i = 0; i < pagina.Conteggio(); ++i) {
            const auto &e = pagina.elemento(i);
            // The name after "#MNU:" is the one fatturaImmediata() passes to MenuComando, so
            // renaming the command means changing the page as well.
            collegamento = collegamento ||
                           e.attributi.value(QStringLiteral("data-comando")) == QLatin1String("#MNU:FatturaImmediata");
            nota = nota || e.attributi.value(QStringLiteral("data-var-html")) == QLatin1String("HtmlNote");
        }
        QVERIFY(collegamento);
        QVERIFY(nota);
    }
};

PROVA_MAIN(tst_comandiproforma)
} // namespace tst_comandiproforma

#include "tst_comandiproforma.moc"
