// The invoice queries: document type, totals (ordinary invoices written by the
// test and checked against the official schema; a simplified one written by
// hand), attachment descriptions, and an attachment written out and handed
// to the open service, safely.

#include "support/FatturaSemplificataDiProva.h"
#include "support/FattureDiProva.h"
#include "support/MessaggiScriptati.h"
#include "support/ProgrammaDiProva.h"

#include "einvoice/tqFatturaXML.h"
#include "shell/ServiziShell.h"

#include "support/RaccoltaProve.h"
#include <QtTest>

namespace tst_fatturaxml {

using namespace FattureDiProva;

// Feeds invoice texts to the tqFatturaXML queries and compares the amounts, flags, descriptions
// and opened files with the expected ones. valida() hands back a text only after the same invoice,
// written to the work folder, has passed the schema; an empty string marks a failure. The
// attachment tests share the temporary folder of m_programma and the list m_aperti, which a
// replaced service hook fills and init() empties before each row. The hook must be in place before
// an attachment is opened, and cleanupTestCase() puts the services back.
class TestFatturaXml : public QObject
{
    Q_OBJECT

private:
    // Gives the work folder for the invoices and the temporary folder where attachments end up. It
    // lasts for the whole run, so a row must allow for files left by earlier ones.
    ProgrammaDiProva m_programma;
    // The addresses handed to the open service since the last init(), in call order; empty means
    // that nothing was opened.
    QList<QUrl> m_aperti;

    // 1000.00 at 22% and 50.00 exempt: summaries 1000 + 220 and 50 + 0.
    static Fattura dueRiepiloghi(const QString &tipo)
    {
        Fattura f;
        f.tipoDocumento = tipo;
        // Only the price is set, so this line keeps the builder's default rate, the one that gives
        // 220.00 of tax.
        Linea a;
        a.prezzoCentesimi = 100000;
        Linea b;
        b.prezzoCentesimi = 5000;
        b.aliquota = 0;
        b.natura = QStringLiteral("N2.2");
        f.linee = {a, b};
        return f;
    }

    // The text of the invoice, after checking its file against the schema.
    QString valida(const Fattura &f, const QString &nome)
    {
        // The name is appended as it is, and the same name means the same path: the attachment
        // tests all write allegato.xml again.
        const QString file = m_programma.lavoro() + nome;
        if (!Scrivi(f, file))
            return QString();
        QString errori;
        if (!ValidaSchema(file, SchemaFattura(), &errori)) {
            qWarning() << errori;
            return QString();
        }
        // Built again from the invoice instead of read back from the file, so the queries receive
        // characters and the encoding of the file plays no part.
        return Testo(f);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_programma.valido());
        // Records the address and reports success, so the code under test goes on as if a program
        // had opened the file while none is started through this hook.
        MainModulo::Servizi().ApriCollegamento = [this](const QUrl &u) {
            m_aperti << u;
            return true;
        };
    }
    // The hook captures this object, so it must not stay installed once the tests are over.
    void cleanupTestCase() { MainModulo::RipristinaServizi(); }
    // Qt Test calls this before each data row, which lets a row compare the whole list with its
    // own single address.
    void init() { m_aperti.clear(); }

    void totali_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("totale");
        QTest::addColumn<bool>("semplificata");
        QTest::addColumn<bool>("notaCredito");
        const QString td01 = valida(dueRiepiloghi(QStringLiteral("TD01")), QStringLiteral("td01.xml"));
        const QString td04 = valida(dueRiepiloghi(QStringLiteral("TD04")), QStringLiteral("td04.xml"));
        // A failure here leaves the data function before a row is added, so no row runs on an
        // empty text.
        QVERIFY(!td01.isEmpty() && !td04.isEmpty());
        // One amount of 122.00 with the tax included, 22.00 of it tax; the taxable figure expected
        // below is the difference, 100.00.
        const QList<FatturaSemplificataDiProva::Importo> importi{{QStringLiteral("122.00"), QStringLiteral("22.00")}};
        const QString td07 = FatturaSemplificataDiProva::Testo(QStringLiteral("TD07"), importi);
        const QString td08 = FatturaSemplificataDiProva::Testo(QStringLiteral("TD08"), importi);
        // The second column selects the figure: 0 the total, 1 the taxable amount, 2 the tax. Here
        // 1000 + 220 + 50 + 0 gives 1270.00.
        QTest::newRow("TD01 totale") << td01 << 0 << "1270.00" << false << false;
        QTest::newRow("TD01 imponibile") << td01 << 1 << "1050.00" << false << false;
        QTest::newRow("TD01 imposta") << td01 << 2 << "220.00" << false << false;
        // A selector outside 0 to 2 must give zero.
        QTest::newRow("TD01 tipo 3") << td01 << 3 << "0" << false << false;
        // The builder writes the same amounts as for TD01; the minus sign has to come from the
        // query, which turns credit notes negative.
        QTest::newRow("TD04 totale") << td04 << 0 << "-1270.00" << false << true;
        QTest::newRow("TD04 imponibile") << td04 << 1 << "-1050.00" << false << true;
        QTest::newRow("TD04 imposta") << td04 << 2 << "-220.00" << false << true;
        QTest::newRow("TD07 totale") << td07 << 0 << "122.00" << true << false;
        QTest::newRow("TD07 imponibile") << td07 << 1 << "100.00" << true << false;
        QTest::newRow("TD07 imposta") << td07 << 2 << "22.00" << true << false;
        QTest::newRow("TD08 totale") << td08 << 0 << "-122.00" << true << true;
        QTest::newRow("TD08 imponibile") << td08 << 1 << "-100.00" << true << true;
        QTest::newRow("TD08 imposta") << td08 << 2 << "-22.00" << true << true;

        // 300 summaries: the two of the TD01 repeated 150 times, still valid.
        Fattura f = dueRiepiloghi(QStringLiteral("TD01"));
        f.indentato = false;
        QString testo = Testo(f);
        const qsizetype inizio = testo.indexOf(QLatin1String("<DatiRiepilogo>"));
        const QString fine = QStringLiteral("</DatiRiepilogo>");
        // lastIndexOf() finds where the last end tag begins; adding its length puts the end of the
        // slice just after it.
        const qsizetype dopo = testo.lastIndexOf(fine) + fine.size();
        QVERIFY(inizio > 0 && dopo > inizio);
        // The slice holds both summaries and whatever lies between them, so 150 copies make 300
        // blocks in the same alternating order.
        testo.replace(inizio, dopo - inizio, testo.mid(inizio, dopo - inizio).repeated(150));
        QCOMPARE(testo.count(QLatin1String("<DatiRiepilogo>")), 300);
        const QString file = m_programma.lavoro() + QStringLiteral("trecento.xml");
        QVERIFY(ScriviByte(file, testo.toUtf8()));
        VERIFICA_SCHEMA(file);
        // 150 times 1270.00 is 190500.00; a walk that stopped early or skipped blocks would fall
        // short of it.
        QTest::newRow("300 riepiloghi") << testo << 0 << "190500.00" << false << false;

        // Corners of the walk over the blocks, by hand: an amount in CDATA is
        // read; a block is taken whole from its start tag to the first end
        // tag after the end of the block before, and the walk stops at an end
        // tag that comes before its start tag.
        const QString testa = QStringLiteral("<TipoDocumento>TD01</TipoDocumento>");
        // Worth 12.20 in total. The rows made from it are bare fragments with no root element, so
        // they skip the schema check.
        const QString riepilogo = QStringLiteral("<DatiRiepilogo><ImponibileImporto>10.00</ImponibileImporto>"
                                                 "<Imposta>2.20</Imposta></DatiRiepilogo>");
        // 10.00 + 2.20 + 0.05 + 0.01 = 12.26; losing the CDATA amount would give 12.21.
        QTest::newRow("importo in CDATA")
            << testa + riepilogo +
                   QStringLiteral("<DatiRiepilogo><ImponibileImporto><![CDATA[0.05]]></ImponibileImporto>"
                                  "<Imposta>0.01</Imposta></DatiRiepilogo>")
            << 0 << "12.26" << false << false;
        // After the first block the next end tag is the stray one, which lies before the next
        // start tag. The walk stops there, so the last block is left out: 12.20 and not 24.40.
        QTest::newRow("chiusura prima dell'apertura")
            << testa + riepilogo + QStringLiteral("</DatiRiepilogo>") + riepilogo << 0 << "12.20" << false << false;
        // The end tag is 16 characters long, so chopped(16) removes exactly that. The open block
        // is not counted, and the tax stays 2.20 instead of 4.40.
        QTest::newRow("riepilogo senza chiusura")
            << testa + riepilogo + riepilogo.chopped(16) << 2 << "2.20" << false << false;
    }
    void totali()
    {
        QFETCH(QString, xml);
        QFETCH(int, tipo);
        QFETCH(QString, totale);
        QFETCH(bool, semplificata);
        QFETCH(bool, notaCredito);
        // The expected text is parsed with a decimal point and compared as Currency, so the check
        // is on the amount and not on its formatting.
        QCOMPARE(tqFatturaXML::TotaliFatturaXml(xml, tipo), *Currency::daTestoPunto(totale));
        QCOMPARE(tqFatturaXML::FatturaSemplificataXml(xml), semplificata);
        QCOMPARE(tqFatturaXML::NotaCreditoXml(xml), notaCredito);
    }

    void descrizioneAllegato()
    {
        Fattura f;
        Allegato a;
        a.nome = QStringLiteral("offerta.pdf");
        a.descrizione = QStringLiteral("Offerta");
        f.allegati = {a};
        const QString xml = valida(f, QStringLiteral("allegato.xml"));
        QVERIFY(!xml.isEmpty());
        QCOMPARE(tqFatturaXML::DescrizioneAllegatoXml(xml, 1), QStringLiteral("Offerta (offerta.pdf)"));
        // Attachments are counted from 1. Past the last one both parts are empty but the pattern
        // "description (name)" remains.
        QCOMPARE(tqFatturaXML::DescrizioneAllegatoXml(xml, 2), QStringLiteral(" ()"));
    }

    // What is written, under which name, and whether it is opened.
    void apriAllegato_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("compressione");
        QTest::addColumn<QByteArray>("contenuto");
        QTest::addColumn<int>("numero");
        QTest::addColumn<QString>("scritto");   // name in the private temporary folder; "" nothing opened
        QTest::addColumn<QString>("messaggio"); // part of the message shown; "" none
        const QByteArray pdf = "%PDF-1.4\n% offerta\n";
        QTest::newRow("pdf") << "offerta.pdf"
                             << "" << pdf << 1 << "offerta.pdf"
                             << "";
        // The declared compression becomes a further extension when the name lacks it; the bytes
        // are written as they are, without unpacking.
        QTest::newRow("compresso") << "offerta.pdf"
                                   << "ZIP" << pdf << 1 << "offerta.pdf.ZIP"
                                   << "";
        // Separators and leading dots are dropped while the dot of the extension stays, so the
        // file lands directly in the temporary folder.
        QTest::newRow("nome con cartelle") << "../../.config/autostart/offerta.pdf"
                                           << "" << pdf << 1 << "configautostartofferta.pdf"
                                           << "";
        // Nothing is left of this name once the dots are gone, so the fixed name takes its place.
        QTest::newRow("solo punti") << ".."
                                    << "" << pdf << 1 << "Allegato"
                                    << "";
        QTest::newRow("script") << "avvia.sh"
                                << "" << QByteArray("#!/bin/sh\necho x\n") << 1 << ""
                                << "programma o uno script";
        // The content is the harmless PDF text, so the refusal can only come from the extension.
        QTest::newRow("lanciatore") << "offerta.desktop"
                                    << "" << pdf << 1 << ""
                                    << "programma o uno script";
        // The upper-case extension shows that the match must not depend on case.
        QTest::newRow("eseguibile") << "setup.EXE"
                                    << "" << pdf << 1 << ""
                                    << "programma o uno script";
        QTest::newRow("java") << "app.jar"
                              << "" << pdf << 1 << ""
                              << "programma o uno script";
        // The reverse case: the extension is accepted, and the "#!" at the start of the content
        // causes the refusal.
        QTest::newRow("script travestito") << "nota.pdf"
                                           << "" << QByteArray("#!/bin/sh\nrm -rf ~\n") << 1 << ""
                                           << "programma o uno script";
        // The literal is split after \x7f because the E that follows is a hexadecimal digit and
        // would join the escape. The length 20 is given because the bytes contain zeros, at which
        // a plain C string would end.
        QTest::newRow("eseguibile travestito") << "nota.pdf"
                                               << ""
                                               << QByteArray("\x7f"
                                                             "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0\x02\0\x3e\0",
                                                             20)
                                               << 1 << ""
                                               << "programma o uno script";
        QTest::newRow("allegato mancante") << "offerta.pdf"
                                           << "" << pdf << 2 << ""
                                           << "Allegato non presente!";
    }
    void apriAllegato()
    {
        QFETCH(QString, nome);
        QFETCH(QString, compressione);
        QFETCH(QByteArray, contenuto);
        QFETCH(int, numero);
        QFETCH(QString, scritto);
        QFETCH(QString, messaggio);
        Fattura f;
        Allegato a;
        a.nome = nome;
        a.compressione = compressione;
        a.contenuto = contenuto;
        // Breaks the encoded content into lines, so the final comparison also proves that line
        // breaks do not damage the decoded bytes.
        a.caratteriPerRiga = 64;
        f.allegati = {a};
        const QString xml = valida(f, QStringLiteral("allegato.xml"));
        QVERIFY(!xml.isEmpty());
        // Taken before the call, so that files of earlier rows are not mistaken for something this
        // row wrote.
        const QStringList primaDi = QDir(m_programma.temp()).entryList(QDir::Files);

        // Must exist before the call, so that the messages are captured and counted from zero.
        MessaggiScriptati messaggi;
        const QString percorso = tqFatturaXML::ApriAllegatoXml(xml, numero);
        if (messaggio.isEmpty())
            QCOMPARE(messaggi.conteggio(), 0);
        else
            QVERIFY2(messaggi.conteggio() == 1 && messaggi.ultima().testo.contains(messaggio),
                     qPrintable(messaggi.testi().join(QLatin1Char('|'))));
        if (scritto.isEmpty()) {
            QVERIFY(percorso.isEmpty());
            QVERIFY(m_aperti.isEmpty());
            // After a refusal the attachment must not be left behind under its own name; the only
            // new file tolerated is one called "Allegato".
            for (const QString &n : QDir(m_programma.temp()).entryList(QDir::Files))
                QVERIFY2(primaDi.contains(n) || n == QLatin1String("Allegato"), qPrintable(n));
            return;
        }
        QCOMPARE(percorso, m_programma.temp() + scritto);
        // Comparing the whole list also proves that the file was opened exactly once.
        QCOMPARE(m_aperti, QList<QUrl>{QUrl::fromLocalFile(percorso)});
        QFile file(percorso);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), contenuto);
        // No execute bit may be set for anyone, so that opening the file cannot run it directly.
        const auto esecuzione = QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther | QFile::ExeUser;
        QCOMPARE(file.permissions() & esecuzione, QFile::Permissions());
        QCOMPARE(file.permissions() & (QFile::ReadOther | QFile::WriteOther), QFile::Permissions());
    }

    // A destination that cannot be written: the reason and " (File già aperto!)", nothing opened.
    void copiaFallita()
    {
        Fattura f;
        Allegato a;
        a.nome = QStringLiteral("bloccato.pdf");
        f.allegati = {a};
        const QString xml = valida(f, QStringLiteral("allegato.xml"));
        // A directory that already holds the destination name makes writing the file fail, without
        // relying on permissions.
        QVERIFY(QDir().mkpath(m_programma.temp() + QStringLiteral("bloccato.pdf")));
        MessaggiScriptati messaggi;
        QCOMPARE(tqFatturaXML::ApriAllegatoXml(xml, 1), QString());
        QCOMPARE(messaggi.conteggio(), 1);
        QVERIFY(messaggi.ultima().testo.endsWith(QStringLiteral(" (File già aperto!)")));
        QCOMPARE(messaggi.ultima().stile, int(tqSistema::vbCritical));
        QVERIFY(m_aperti.isEmpty());
        // Frees the name again in the temporary folder, which the other tests share.
        QDir(m_programma.temp() + QStringLiteral("bloccato.pdf")).removeRecursively();
    }
};

PROVA_MAIN(TestFatturaXml)
} // namespace tst_fatturaxml

#include "tst_fatturaxml.moc"
