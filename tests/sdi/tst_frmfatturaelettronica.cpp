// The register of issued e-invoices offscreen: its list and cards as the
// side page lays them out; its opening tidies what a killed save left.
#include "support/AziendaFE.h"
#include "support/FinestraRegistroFE.h"

#include "framework/tqExplorerBar.h"
#include "framework/tqModelloElenco.h"
#include "sdi/frmFatturaElettronica.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

#include <memory>

namespace tst_frmfatturaelettronica {

class TestFrmFatturaElettronica : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void elenco();
    void aperturaRiordinaCartella();

private:
    std::unique_ptr<AziendaFE> m_a;
    std::unique_ptr<FinestraRegistroFE> m_f;
};

void TestFrmFatturaElettronica::init()
{
    m_a = std::make_unique<AziendaFE>();
    m_f = std::make_unique<FinestraRegistroFE>(*m_a);
}

void TestFrmFatturaElettronica::cleanup()
{
    m_f.reset();
    m_a.reset();
}

void TestFrmFatturaElettronica::elenco()
{
    const qint32 id = m_a->completa();
    // A row without a file (the editor's prepared row) is not listed.
    AziendaFE::Registro vuota;
    vuota.NomeFile = QString();
    vuota.ProgressivoInvio = QString();
    m_a->registro(vuota);
    frmFatturaElettronica *w = m_f->apri();
    QCOMPARE(w->windowTitle(), QStringLiteral("Gestione Fatture Elettroniche Emesse"));
    tqExplorerBar *f = m_f->frame();
    QCOMPARE(f->Visualizza(), 3);
    QCOMPARE(f->NumeroSchedeInput(), quint8(3));
    QCOMPARE(f->NumeroSchedeStampa(), quint8(2));
    const QAbstractItemModel *m = f->Griglia()->model();
    QCOMPARE(m->rowCount(), 1);
    QVERIFY(f->PosizionaRecord(id));
    QCOMPARE(m->index(0, 0).data().toString(), QString::number(m_a->idFattura));
    QCOMPARE(m->index(0, 1).data().toString(), QStringLiteral("15/03/2024"));
    QCOMPARE(m->index(0, 2).data().toString(), QStringLiteral("12"));
    QCOMPARE(m->index(0, 3).data().toString(), QStringLiteral("Alfa Servizi Srl"));
    QCOMPARE(m->index(0, 4).data().toString(), QStringLiteral("IT01234567897_0000A.xml"));
    QCOMPARE(m->index(0, 5).data().toString(), QStringLiteral("183,00"));
}

void TestFrmFatturaElettronica::aperturaRiordinaCartella()
{
    m_a->completa();
    const QStringList nomi = {QStringLiteral(".IT01234567897_0000B.xml.q1w2e3"),
                              QStringLiteral("IT01234567897_0000A.xml"), QStringLiteral("IT01234567897_0000B.xml"),
                              QStringLiteral("it01234567897_0000c.xml")};
    for (const QString &nome : nomi) {
        QFile f(m_a->cartellaFE() + nome);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write("<p:FatturaElettronica/>") > 0);
    }
    m_f->apri();
    // The temporary copy goes; the row's file stays; the e-invoices that the
    // register does not know (sent ones brought back, in capitals and in
    // small letters) are put aside whole, and the user is told where.
    QCOMPARE(QDir(m_a->cartellaFE()).entryList(QDir::Files | QDir::Hidden), QStringList{nomi[1]});
    const QString aParte = m_a->cartellaFE() + QStringLiteral("NonRegistrati/");
    QCOMPARE(QDir(aParte).entryList(QDir::Files | QDir::Hidden), (QStringList{nomi[2], nomi[3]}));
    QCOMPARE(m_a->messaggi.testi(),
             QStringList{QStringLiteral("Nella cartella\r\n%1\r\nsono stati trovati 2 file che il registro delle "
                                        "fatture elettroniche non contiene (copiati da un altro PC, da una copia degli "
                                        "archivi o da un messaggio?).\r\nNessuno è stato eliminato; ora si trovano "
                                        "in:\r\n%2%3\r\n%2%4")
                             .arg(m_a->cartellaFE(), aParte, nomi[2], nomi[3])});
    // Told once: the next opening finds nothing to put aside.
    QCOMPARE(m_a->messaggi.ultima().stile, int(tqSistema::vbExclamation));
    m_a->messaggi.azzera();
    m_f->chiudi();
    m_f->apri();
    QCOMPARE(m_a->messaggi.testi(), QStringList());
}

PROVA_MAIN(TestFrmFatturaElettronica)
} // namespace tst_frmfatturaelettronica

#include "tst_frmfatturaelettronica.moc"
