// The stamp duty of an invoice made by the batch run of the charge queue
// reaches its e-invoice: the run's Yes to the stamp-duty question gives the
// file DatiBollo, its No a file without it. The invoice is made by the run
// (LottiDocumenti), its e-invoice by the register's save with the writer
// (ArchivioRegistroFE::SalvaNuova, ScritturaNuovaFattura); the file is read
// back and checked against the official schema.
#include "einvoice/support/SchemiDiProva.h"
#include "support/AziendaFE.h"

#include "common/Orologio.h"
#include "invoicing/LottiDocumenti.h"
#include "sdi/ArchivioRegistroFE.h"
#include "sdi/GenerazioneFE.h"
#include "sdi/SchemaFE.h"
#include "support/RaccoltaProve.h"

#include <QFile>
#include <QXmlStreamReader>
#include <QtTest>

#include <memory>

namespace tst_bollolotto {

using namespace LottiDocumenti;

namespace {

// The DatiBollo block of an e-invoice as "BolloVirtuale|ImportoBollo"; "" without one.
QString DatiBollo(const QByteArray &dati)
{
    QXmlStreamReader xml(dati);
    QStringList valori;
    bool dentro = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("DatiBollo"))
            dentro = true;
        else if (xml.isEndElement() && xml.name() == QLatin1String("DatiBollo"))
            dentro = false;
        else if (dentro && xml.isStartElement())
            valori << xml.readElementText();
    }
    return xml.hasError() ? xml.errorString() : valori.join(QLatin1Char('|'));
}

} // namespace

class TestBolloLotto : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void fatturaDelLotto_data();
    void fatturaDelLotto();

private:
    std::unique_ptr<AziendaFE> m_a;
};

void TestBolloLotto::init()
{
    Orologio::Imposta([] { return QDateTime(QDate(2024, 3, 15), QTime(10, 30)); });
    m_a = std::make_unique<AziendaFE>();
    QString programma = m_a->cartelle.programma();
    if (programma.endsWith(QLatin1Char('/')))
        programma.chop(1);
    QVERIFY(SchemiDiProva::PreparaCartellaProgramma(programma));
}

void TestBolloLotto::cleanup()
{
    m_a.reset();
    Orologio::Imposta({});
}

void TestBolloLotto::fatturaDelLotto_data()
{
    QTest::addColumn<bool>("risposta"); // to the stamp-duty question
    QTest::addColumn<QString>("bollo"); // DatiBollo of the file: "BolloVirtuale|ImportoBollo", "" none

    QTest::newRow("Sì") << true << QStringLiteral("SI|2.00");
    QTest::newRow("No") << false << QString();
}

void TestBolloLotto::fatturaDelLotto()
{
    QFETCH(bool, risposta);
    QFETCH(QString, bollo);
    AziendaFE &a = *m_a;
    a.datiFE({});
    a.datiStudio({});
    a.sigla({.Codice = QStringLiteral("22")});
    a.sigla({.Codice = QStringLiteral("N4"),
             .Descrizione = QStringLiteral("Esente art. 10"),
             .Aliquota = Currency(),
             .NuovaNatura = QStringLiteral("N4"),
             .altri = {{QStringLiteral("Natura"), 4}}});
    a.controparte({});
    // Customer 42's charges waiting in the queue: a service at 22 % and an
    // exempt one of 100,00.
    a.riga(0, {.RigaInFattura = QStringLiteral("Consulenza")});
    a.riga(0, {.RigaInFattura = QStringLiteral("Prestazione sanitaria"),
               .AliquotaIva = Currency(),
               .CodSiglaIva = QStringLiteral("N4")});

    Selezione s;
    s.dData = QDate(2024, 3, 15);
    s.nPrimoNumero = 12;
    s.azienda = ValoriAzienda::DaAzienda();
    MotoreLotti::Interlocutore i;
    i.conferma = [](const QString &, int) { return true; };
    int domande = 0;
    i.bollo = [&](const QString &, int) {
        ++domande;
        return risposta;
    };
    const MotoreLotti::Risultato r = MotoreLotti(a.db()).Esegui(s, i);
    QCOMPARE(int(r.esito), int(MotoreLotti::Esito::Eseguito));
    QCOMPARE(domande, 1);
    QCOMPARE(r.idDocumenti.size(), size_t(1));

    // Its e-invoice, as the register makes it.
    ArchivioRegistroFE::NuovaFattura f;
    f.nIDFatturaEmessa = r.idDocumenti[0];
    f.cProgressivoInvio = QStringLiteral("0000A");
    f.cIdPaeseAzienda = QStringLiteral("IT");
    f.cCodiceFiscaleAzienda = QStringLiteral("01234567897");
    f.cIpaDestinatario = QStringLiteral("ABC1234");
    f.nCodRubrica = 42;
    f.nNumeroDocumento = 12;
    f.dDataDocumento = s.dData;
    f.nImporto = Currency::daUnita(222);
    f.lDatiAziendaPresenti = true;
    mFatturaElettronica::EsitoScrittura esito;
    ArchivioRegistroFE(a.db(), nullptr)
        .SalvaNuova(f, a.cartellaAllegati(42), Orologio::Adesso(),
                    mFatturaElettronica::ScritturaNuovaFattura(a.db(), esito));
    QCOMPARE(int(esito.stato), int(mFatturaElettronica::EsitoScrittura::Scritta));
    // The invoice keeps one row in the register: the run's, completed.
    QCOMPARE(a.conteggio(QStringLiteral("FattureElettroniche")), 1);

    QFile file(esito.cPercorso);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray dati = file.readAll();
    QCOMPARE(mFatturaElettronica::DifettiSchema(dati), QStringList());
    QCOMPARE(SchemiDiProva::VerificaConXmllint(
                 esito.cPercorso, SchemiDiProva::Schema(QStringLiteral("Schema_del_file_xml_FatturaPA_v1.2.2.xsd"))),
             QString());
    QCOMPARE(DatiBollo(dati), bollo);
}

PROVA_MAIN(TestBolloLotto)
} // namespace tst_bollolotto

#include "tst_bollolotto.moc"
