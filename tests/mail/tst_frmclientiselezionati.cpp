// The read-only list of the selected customers: every row (ticked or not) in
// the frame's list, the title counting them all, no OK, nothing opened or
// chosen from it, and another user's selection left out.
#include "support/AziendaPosta.h"
#include "support/FinestraDiProva.h"

#include "mail/SelezioneClienti.h"
#include "mail/frmClientiSelezionati.h"
#include "shell/RegistroFinestre.h"
#include "support/RaccoltaProve.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace tst_frmclientiselezionati {

class TestFrmClientiSelezionati : public QObject
{
    Q_OBJECT

private slots:
    void elenco()
    {
        AziendaPosta a;
        a.copiaPagine({QStringLiteral("mnuClientiSelezionati.HTM")});
        const qint32 rossi = a.cliente({1, QStringLiteral("Rossi Mario"), QStringLiteral("rossi@example.it")});
        a.cliente({2, QStringLiteral("Bianchi Srl"), QString()});
        a.cliente({3, QStringLiteral("Verdi Spa"), QString()});
        SelezioneClienti::Archivio archivio(a.db());
        archivio.Seleziona({});
        archivio.ImpostaFlag(rossi, false);

        FinestraDiProva<frmClientiSelezionati> f(&a.messaggi);
        f.apri();
        QCOMPARE(f.finestra()->windowTitle(), QStringLiteral("Elenco Clienti Selezionati"));
        QCOMPARE(f.frame()->EtichettaTitolo()->text(), QStringLiteral("Clienti selezionati: 3"));
        QCOMPARE(f.righe(QStringLiteral("dbgElenco"), {0, 1}),
                 (QStringList{QStringLiteral("2|Bianchi Srl"), QStringLiteral("1|Rossi Mario"),
                              QStringLiteral("3|Verdi Spa")}));
        QVERIFY(!f.frame()->ButtonOK()->isVisible());

        // Nothing is chosen or opened from the list.
        f.comando(QStringLiteral("#CMD:Seleziona"));
        f.comando(QStringLiteral("#CMD:Modifica"));
        QVERIFY(f.finestra() && f.finestra()->isVisible());
        QCOMPARE(f.frame()->Visualizza(), tqFrame::Vista::Elenco);
        QCOMPARE(a.righe(QStringLiteral("ClientiSelezionati")), 3);
        RegistroFinestre::Azzera();
    }

    // Another user at another PC has a selection of his own: the list shows
    // and counts only this user's rows.
    void altroUtente()
    {
        AziendaPosta a;
        a.copiaPagine({QStringLiteral("mnuClientiSelezionati.HTM")});
        a.cliente({1, QStringLiteral("Rossi Mario"), QStringLiteral("rossi@example.it")});
        const qint32 bianchi = a.cliente({2, QStringLiteral("Bianchi Srl"), QString()});
        a.cliente({3, QStringLiteral("Verdi Spa"), QString()});
        SelezioneClienti::Archivio(a.altroPc(), QStringLiteral("anna@PC-SEGRETERIA")).Seleziona({});
        SelezioneClienti::Archivio(a.db()).SelezionaSoloCliente(bianchi);

        FinestraDiProva<frmClientiSelezionati> f(&a.messaggi);
        f.apri();
        QCOMPARE(f.frame()->EtichettaTitolo()->text(), QStringLiteral("Clienti selezionati: 1"));
        QCOMPARE(f.righe(QStringLiteral("dbgElenco"), {0, 1}), QStringList{QStringLiteral("2|Bianchi Srl")});
        RegistroFinestre::Azzera();
    }
};

PROVA_MAIN(TestFrmClientiSelezionati)
} // namespace tst_frmclientiselezionati

#include "tst_frmclientiselezionati.moc"
