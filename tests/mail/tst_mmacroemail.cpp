// The two e-mail steps of a merge, on a real company and a real SMTP server
// on loopback: the question for each customer (position among all the ticked
// ones, the certified-mail warning), the answers Si / No / Annulla, a
// customer without an address, a missing marker, a failed send; the messages
// read back from the server (subject, body with the signature, the copy
// attached byte for byte, or its plain text as the body) and the customers
// counted as sent.
#include "support/UnioneDiProva.h"

#include "common/tqVersioni.h"
#include "mail/DocumentoElaborato.h"
#include "mail/mMacro.h"
#include "mail/mMacroEMail.h"
#include "support/RaccoltaProve.h"

#include <QTcpServer>
#include <QtTest>

namespace tst_mmacroemail {

namespace {

const QString A = QStringLiteral("\r\n");
const QString Titolo = QStringLiteral("Comunicazione: 1/2");
const QString Didascalia = QStringLiteral("Elabora Documento");

QString Domanda(int n, const QString &nome, const QString &indirizzo, bool pec = false)
{
    return QStringLiteral("Invio E-Mail %1 di 3").arg(n) + A + nome + A + QLatin1Char('(') + indirizzo +
           (pec ? A + QStringLiteral("ATTENZIONE!") + A +
                      QStringLiteral("Si sta inviando ad un indirizzo di Posta Certificata.") + A +
                      QStringLiteral("Verificare se il destinatario consente la ricezione.")
                : QString()) +
           QLatin1Char(')') + A + QStringLiteral("Confermi l'invio?");
}

const QString SenzaIndirizzo = QStringLiteral("Indirizzo E-Mail Gamma non disponibile in Rubrica!");

QByteArray Leggi(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<mancante>");
}

} // namespace

class TestMMacroEMail : public QObject
{
    Q_OBJECT

    std::unique_ptr<AziendaUnione> m_a;
    std::unique_ptr<PostaDiProva> m_posta;

    // What the run handed to its Interlocutore, in order, and the waits it asked for.
    QStringList m_chiesti;
    QList<bool> m_attese;

    mMacro::ContestoEMail contesto()
    {
        // The run's messages reach the message box only through the window's
        // side, which shows them as they come.
        const mMacro::Interlocutore finestra{.messaggio =
                                                 [this](const mMacro::Avviso &a) {
                                                     m_chiesti << a.testo;
                                                     // Never a message over the wait.
                                                     if (!m_attese.isEmpty() && m_attese.last())
                                                         m_chiesti << QStringLiteral("<in attesa>");
                                                     return tqSistema::Messaggio(a.testo, a.stile, a.titolo);
                                                 },
                                             .attesa = [this](bool mostra) { m_attese << mostra; }};
        return mMacro::ContestoEMail{.finestra = nullptr,
                                     .cDidascalia = Didascalia,
                                     .cTitolo = Titolo,
                                     .nTotale = 3,
                                     .connessione = m_a->db(),
                                     .interlocutore = finestra};
    }
    // The whole run with the attached copy.
    QString documento(mMacro::ContestoEMail &c, const QByteArray &testo = AziendaUnione::Documento())
    {
        return mMacro::EspandiMacro(m_a->db(), QString::fromLatin1(testo), false, [&](const QString &copia, qint32 id) {
            return mMacro::InviaEmailDocumento(c, copia, id);
        });
    }

private slots:
    void init()
    {
        m_a = std::make_unique<AziendaUnione>();
        m_posta = std::make_unique<PostaDiProva>();
        QFile::remove(mMacro::FileCopia(Titolo));
    }
    void cleanup()
    {
        // Nothing was shown but what went through the Interlocutore, and no wait was left on.
        QCOMPARE(m_chiesti, m_a->messaggi.testi());
        QVERIFY(m_attese.isEmpty() || !m_attese.last());
        m_chiesti.clear();
        m_attese.clear();
        m_posta.reset();
        m_a.reset();
    }

    void domanda_data()
    {
        QTest::addColumn<QString>("indirizzo");
        QTest::addColumn<bool>("pec");
        QTest::newRow("ordinario") << "alfa@example.it" << false;
        QTest::newRow("pec maiuscolo") << "beta@PEC.example.it" << true;
        QTest::newRow("pec minuscolo") << "beta@pec.example.it" << true;
        QTest::newRow("pec di un altro dominio") << "beta@posta.pec.it" << false;
        QTest::newRow("pec nel nome") << "pec.beta@example.it" << false;
    }
    void domanda()
    {
        QFETCH(QString, indirizzo);
        QFETCH(bool, pec);
        QCOMPARE(mMacro::DomandaInvio(2, 3, QStringLiteral("Beta & Figli"), indirizzo),
                 Domanda(2, QStringLiteral("Beta & Figli"), indirizzo, pec));
    }

    // Si to both customers with an address; the one without is told and
    // skipped, and still counts among the three.
    void invioDocumento()
    {
        m_a->messaggi.rispondi({tqSistema::vbYes, tqSistema::vbYes, tqSistema::vbOK});
        mMacro::ContestoEMail c = contesto();
        QCOMPARE(documento(c), QString());
        QCOMPARE(mMacro::nClientiElaborati(), 3);
        QCOMPARE(m_a->messaggi.testi(),
                 (QStringList{Domanda(1, QStringLiteral("Alfa Srl"), QStringLiteral("alfa@example.it")),
                              Domanda(2, QStringLiteral("Beta & Figli"), QStringLiteral("beta@PEC.example.it"), true),
                              SenzaIndirizzo}));
        QCOMPARE(m_a->messaggi.richieste()[0].stile, 35);
        QCOMPARE(m_a->messaggi.richieste()[0].titolo, Didascalia);
        QCOMPARE(m_a->messaggi.richieste()[2].stile, 48);
        QCOMPARE(m_a->messaggi.richieste()[2].titolo, QStringLiteral("Avvertimento"));
        QCOMPARE(c.inviati, (QList<qint32>{m_a->alfa, m_a->beta}));

        const auto buste = m_posta->server.buste();
        QCOMPARE(buste.size(), 2);
        const QList<QByteArray> nomi = {"Alfa Srl", "Beta & Figli"};
        const QList<QByteArray> indirizzi = {"alfa@example.it", "beta@PEC.example.it"};
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(buste[i].destinatari, QStringList{QString::fromLatin1(indirizzi[i])});
            QCOMPARE(buste[i].intestazioni.value(QStringLiteral("Subject")), Titolo);
            QCOMPARE(SenzaCr(buste[i].testo), SenzaCr(mMacro::TestoAllegato + A + A + AziendaPosta::Firma));
            QCOMPARE(buste[i].allegati.size(), 1);
            QCOMPARE(buste[i].allegati[0].nome, QStringLiteral("Comunicazione 12.rtf"));
            QCOMPARE(buste[i].allegati[0].dati, AziendaUnione::CopiaDi(nomi[i], indirizzi[i]));
        }
        // The last copy stays in the user's own temporary folder.
        QCOMPARE(mMacro::FileCopia(Titolo), tqVersioni::CartellaTemp() + QStringLiteral("Comunicazione 12.rtf"));
        QCOMPARE(Leggi(mMacro::FileCopia(Titolo)), AziendaUnione::CopiaDi("Gamma", ""));
    }

    // The answers to the question of each customer.
    void risposte_data()
    {
        QTest::addColumn<QList<int>>("risposte");
        QTest::addColumn<int>("domande");
        QTest::addColumn<int>("elaborati");
        QTest::addColumn<int>("inviate");
        QTest::addColumn<QByteArray>("ultimaCopia");
        QTest::newRow("annulla al primo: nulla, la copia resta")
            << QList<int>{tqSistema::vbCancel} << 1 << 1 << 0 << AziendaUnione::CopiaDi("Alfa Srl", "alfa@example.it");
        QTest::newRow("no a tutti: nessun invio, fino in fondo")
            << QList<int>{tqSistema::vbNo, tqSistema::vbNo, tqSistema::vbOK} << 3 << 3 << 0
            << AziendaUnione::CopiaDi("Gamma", "");
        QTest::newRow("si poi annulla") << QList<int>{tqSistema::vbYes, tqSistema::vbCancel} << 2 << 2 << 1
                                        << AziendaUnione::CopiaDi("Beta & Figli", "beta@PEC.example.it");
        QTest::newRow("no poi si") << QList<int>{tqSistema::vbNo, tqSistema::vbYes, tqSistema::vbOK} << 3 << 3 << 1
                                   << AziendaUnione::CopiaDi("Gamma", "");
    }
    void risposte()
    {
        QFETCH(QList<int>, risposte);
        QFETCH(int, domande);
        QFETCH(int, elaborati);
        QFETCH(int, inviate);
        QFETCH(QByteArray, ultimaCopia);
        for (const int r : risposte)
            m_a->messaggi.rispondi({quint8(r)});
        mMacro::ContestoEMail c = contesto();
        (void)documento(c);
        QCOMPARE(m_a->messaggi.conteggio(), domande);
        QCOMPARE(mMacro::nClientiElaborati(), elaborati);
        QCOMPARE(int(m_posta->server.buste().size()), inviate);
        QCOMPARE(int(c.inviati.size()), inviate);
        QCOMPARE(Leggi(mMacro::FileCopia(Titolo)), ultimaCopia);
    }

    // A copy without its markers stops the run at the first customer, with
    // the message the window tells once the run has returned.
    void marcatoreMancante_data()
    {
        QTest::addColumn<QByteArray>("testo");
        QTest::newRow("senza fine") << QByteArray("{\\rtf1 [@INIZIODOCUMENTO]@001Nominativo}");
        QTest::newRow("fine prima dell'inizio")
            << QByteArray("{\\rtf1 [@FINEDOCUMENTO]@001Nominativo[@INIZIODOCUMENTO]}");
        QTest::newRow("senza inizio") << QByteArray("{\\rtf1 @001Nominativo[@FINEDOCUMENTO]}");
    }
    void marcatoreMancante()
    {
        QFETCH(QByteArray, testo);
        mMacro::ContestoEMail c = contesto();
        (void)documento(c, testo);
        QCOMPARE(m_a->messaggi.testi(), QStringList());
        QCOMPARE(c.fermata.testo, DocumentoElaborato::MessaggioMarcatori);
        QCOMPARE(c.fermata.stile, 16);
        QCOMPARE(c.fermata.titolo, QString());
        QCOMPARE(mMacro::nClientiElaborati(), 1);
        QVERIFY(m_posta->server.buste().isEmpty());
        QVERIFY(!QFile::exists(mMacro::FileCopia(Titolo)));
    }

    // The merged text as the body: the subject typed (else the title without
    // blanks around), the signature when asked for, the window's attachment.
    void invioInterno_data()
    {
        QTest::addColumn<QString>("oggetto");
        QTest::addColumn<bool>("firma");
        QTest::addColumn<bool>("allegato");
        QTest::addColumn<QString>("oggettoInviato");
        QTest::newRow("oggetto, firma, allegato") << "Avviso importante" << true << true << "Avviso importante";
        QTest::newRow("senza oggetto: il titolo") << "" << false << false << Titolo;
    }
    void invioInterno()
    {
        QFETCH(QString, oggetto);
        QFETCH(bool, firma);
        QFETCH(bool, allegato);
        QFETCH(QString, oggettoInviato);
        m_a->seleziona({m_a->alfa});
        QTemporaryDir dir;
        const QString fileAllegato = dir.filePath(QStringLiteral("listino.pdf"));
        const QByteArray datiAllegato("%PDF-1.4 listino\n\xff\x00\x01", 20);
        {
            QFile f(fileAllegato);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(datiAllegato);
        }
        mMacro::ContestoEMail c = contesto();
        c.cTitolo = QStringLiteral("  ") + Titolo + QStringLiteral(" ");
        c.nTotale = 1;
        c.cOggetto = oggetto;
        c.lFirma = firma;
        c.cAllegato = allegato ? fileAllegato : QString();
        m_a->messaggi.rispondi({tqSistema::vbYes});
        (void)mMacro::EspandiMacro(
            m_a->db(), QString::fromLatin1(AziendaUnione::Documento()), false,
            [&](const QString &copia, qint32 id) { return mMacro::InviaEmailInterno(c, copia, id); });
        QCOMPARE(m_a->messaggi.testi(),
                 QStringList{Domanda(1, QStringLiteral("Alfa Srl"), QStringLiteral("alfa@example.it"))
                                 .replace(QStringLiteral(" di 3"), QStringLiteral(" di 1"))});
        const auto buste = m_posta->server.buste();
        QCOMPARE(buste.size(), 1);
        QCOMPARE(buste[0].intestazioni.value(QStringLiteral("Subject")), oggettoInviato);
        QCOMPARE(SenzaCr(buste[0].testo),
                 SenzaCr(AziendaUnione::TestoDi(QStringLiteral("Alfa Srl"), QStringLiteral("alfa@example.it")) +
                         (firma ? A + A + AziendaPosta::Firma : QString())));
        QCOMPARE(buste[0].allegati.size(), allegato ? 1 : 0);
        if (allegato) {
            QCOMPARE(buste[0].allegati[0].nome, QStringLiteral("listino.pdf"));
            QCOMPARE(buste[0].allegati[0].dati, datiAllegato);
        }
        QCOMPARE(c.inviati, QList<qint32>{m_a->alfa});
    }

    // A send that fails is told with its reason, counts as not sent, and the
    // run goes on with the next customer.
    void invioFallito()
    {
        QTcpServer libera;
        QVERIFY(libera.listen(QHostAddress::LocalHost, 0));
        PostaElettronica::ImpostazioniSmtp s;
        s.cServer = QStringLiteral("127.0.0.1");
        s.nPorta = libera.serverPort();
        libera.close();
        s.nSicurezza = PostaElettronica::Sicurezza::Nessuna;
        s.cMittente = QStringLiteral("studio@example.it");
        s.nTempo = 10;
        s.Salva();
        m_a->messaggi.rispondi({tqSistema::vbYes, tqSistema::vbOK, tqSistema::vbNo, tqSistema::vbOK});
        mMacro::ContestoEMail c = contesto();
        (void)documento(c);
        const QStringList testi = m_a->messaggi.testi();
        QCOMPARE(testi.size(), 4);
        QVERIFY2(testi[1].startsWith(QStringLiteral("Invio E-Mail non riuscito:") + A), qPrintable(testi[1]));
        QCOMPARE(m_a->messaggi.richieste()[1].titolo, Didascalia);
        QCOMPARE(testi[2], Domanda(2, QStringLiteral("Beta & Figli"), QStringLiteral("beta@PEC.example.it"), true));
        QCOMPARE(mMacro::nClientiElaborati(), 3);
        QVERIFY(c.inviati.isEmpty());
    }

    // A customer without an address before the others still counts: the
    // next one is the second of all the ticked ones.
    void posizioneDopoSenzaIndirizzo()
    {
        const qint32 primo = m_a->cliente({4, QStringLiteral("Aaa Senza"), QString()});
        m_a->seleziona({primo, m_a->alfa});
        mMacro::ContestoEMail c = contesto();
        c.nTotale = 2;
        m_a->messaggi.rispondi({tqSistema::vbOK, tqSistema::vbYes});
        (void)documento(c);
        QCOMPARE(
            m_a->messaggi.testi(),
            (QStringList{QStringLiteral("Indirizzo E-Mail Aaa Senza non disponibile in Rubrica!"),
                         mMacro::DomandaInvio(2, 2, QStringLiteral("Alfa Srl"), QStringLiteral("alfa@example.it"))}));
        QCOMPARE(c.inviati, QList<qint32>{m_a->alfa});
    }

    // A customer deleted since the selection was made is a customer without an address.
    void clienteEliminato()
    {
        m_a->seleziona({m_a->alfa});
        m_a->db()->Esegui(QStringLiteral("DELETE FROM Rubrica WHERE ID = ?"), {m_a->alfa});
        mMacro::ContestoEMail c = contesto();
        c.nTotale = 1;
        (void)documento(c);
        QCOMPARE(m_a->messaggi.testi(), QStringList{QStringLiteral("Indirizzo E-Mail  non disponibile in Rubrica!")});
        QVERIFY(m_posta->server.buste().isEmpty());
    }
};

PROVA_MAIN(TestMMacroEMail)
} // namespace tst_mmacroemail

#include "tst_mmacroemail.moc"
