/*
 * Builds a customer's HTML panel and stores it in a session value, and sums the rows of three
 * lists into amounts shown on labels. AggiornaPannelloCliente runs the first path: customer's
 * state, HTML text, session value. In the second the sums come from the row vectors, and a grid is
 * passed just to place labels under one of its columns. A null amount label skips the showing,
 * while the total is still returned.
 */
#include "customers/PannelloCliente.h"

#include "common/ValoriSessione.h"
#include "framework/GrigliaRighe.h"
#include "services/mSiglaIva.h"

#include <QLabel>

namespace PannelloCliente {

namespace {

const QString FormatoImporto = QStringLiteral("#,##0.00");

void colora(QLabel *etichetta, const QColor &colore)
{
    QPalette p = etichetta->palette();
    p.setColor(QPalette::WindowText, colore);
    etichetta->setPalette(p);
}

} // namespace

QString Html(const ArchivioGriglieRubrica::StatoCliente &stato)
{
    QString avviso, note, saldo;
    if (stato.sospeso) {
        avviso = QStringLiteral("<font color=\"#FF0000\"><B>ATTENZIONE!!!<BR>Fatturazione sospesa</B></font>");
        note = stato.noteSospensione.toHtmlEscaped();
    }
    // Both figures are needed: when either is absent no balance is shown, even with partiteAperte
    // set.
    if (stato.fatturato && stato.incassato) {
        const Currency differenza = *stato.fatturato - *stato.incassato;
        // The flag alone is enough: 100 invoiced and 100 collected with partiteAperte set still
        // print a zero balance in red.
        if (stato.partiteAperte || !differenza.isZero())
            saldo = QStringLiteral("<font color=\"#FF0000\"><B>Saldo Euro ") + differenza.formatta(FormatoImporto) +
                    QStringLiteral("</B></font>");
    }
    const QString paragrafoCentrato =
        QStringLiteral("        <p align=\"center\" style=\"margin-top: 0; margin-bottom: 0\">");
    return QStringLiteral("<div align=\"center\">") + QStringLiteral("  <center>") +
           QStringLiteral("  <table border=\"0\" cellspacing=\"0\" cellpadding=\"0\">") + QStringLiteral("    <tr>") +
           QStringLiteral("      <td width=\"5%\" class=\"TestoTitolo\">") + QStringLiteral("      </td>") +
           QStringLiteral("      <td width=\"90%\" class=\"TestoNormale\">") + paragrafoCentrato + avviso +
           QStringLiteral("</p>") +
           QStringLiteral("        <p align=\"left\" style=\"margin-top: 0; margin-bottom: 0\">") + note +
           QStringLiteral("</p>") + paragrafoCentrato + saldo + QStringLiteral("</p>") + QStringLiteral("      </td>") +
           QStringLiteral("      <td width=\"5%\" class=\"TestoTitolo\">") + QStringLiteral("      </td>") +
           QStringLiteral("    </tr>") + QStringLiteral("  </table>") + QStringLiteral("</div>");
}

QString Html(const std::shared_ptr<tqGestioneTabelle::Connessione> &connessione, qint32 idRubrica)
{
    return Html(ArchivioGriglieRubrica(connessione).Stato(idRubrica));
}

bool AggiornaPannelloCliente(const std::shared_ptr<tqGestioneTabelle::Connessione> &connessione, qint32 idRubrica,
                             bool campoRicercaAttivo)
{
    if (campoRicercaAttivo)
        return false;
    // Number 0 stores an empty text without a database read, not the table of empty paragraphs
    // that a customer with nothing to report gets.
    mDittaInLinea::ValoreSessione(ChiaveSessione, idRubrica == 0 ? QString() : Html(connessione, idRubrica));
    return true;
}

// ---- Totals --------------------------------------------------------------------------

QString TestoEuro(Currency importo)
{
    return QStringLiteral("Euro ") + importo.formatta(FormatoImporto);
}

TotaliAddebiti CalcolaTotaliAddebiti(const std::vector<RigheRubrica::Addebito> &addebiti)
{
    TotaliAddebiti t;
    std::optional<Currency> aliquotaPredefinita; // read once, for the rows without a VAT code
    for (const RigheRubrica::Addebito &a : addebiti) {
        Currency aliquota = a.aliquotaIva;
        // The row's own aliquotaIva is ignored here, even when it is not 0. The optional tells a
        // rate not yet looked up from a default rate of 0.
        if (a.codSiglaIva.isEmpty()) {
            if (!aliquotaPredefinita)
                aliquotaPredefinita = mSiglaIva::AliquotaSiglaIva(mSiglaIva::SiglaIvaPrestazione(QString(), QString()));
            aliquota = *aliquotaPredefinita;
        }
        t.imponibile += a.importo;
        t.contributi += a.previdenziale;
        // An amount of 100 with 4 of contributions at a rate of 22 adds 22.88.
        t.iva += (a.importo + a.previdenziale).percentuale(aliquota);
    }
    // Rounding row by row would lose fractions: three rows of 0.0040 make 0.0120, so 0.01, but
    // rounded singly they would make 0.
    t.iva = t.iva.arrotondato(2);
    return t;
}

TotaliAddebiti CalcolaTotaliAddebiti(const std::vector<RigheRubrica::Addebito> &addebiti, QLabel *imponibile,
                                     QLabel *iva, QLabel *totale)
{
    const TotaliAddebiti t = CalcolaTotaliAddebiti(addebiti);
    if (imponibile)
        imponibile->setText(TestoEuro(t.daFatturare()));
    if (iva)
        iva->setText(TestoEuro(t.iva));
    if (totale) {
        totale->setText(TestoEuro(t.totale()));
        // The colour follows the sum of the amounts, not the total just printed: rows of 50 and
        // -50 at different rates can leave VAT in a black total.
        colora(totale, t.imponibile.isZero() ? QColor(Qt::black) : ColoreEvidenza);
    }
    return t;
}

Currency CalcolaTotaleFatture(const std::vector<RigheRubrica::Documento> &documenti, const GrigliaRighe &griglia,
                              QLabel *importo, QLabel *dicitura)
{
    Currency totale;
    // Balances carry the document's sign: 100 with 30 collected gives 70, and an uncollected 50
    // with segno -1 brings the total to 20.
    for (const RigheRubrica::Documento &d : documenti)
        totale += d.saldo();
    if (importo) {
        importo->setText(TestoEuro(totale));
        colora(importo, totale.isZero() ? QColor(Qt::black) : ColoreEvidenza);
        // Comes after setText, because the placing measures the label with its new text.
        PosizionaSottoColonna(griglia, QStringLiteral("Saldo"), importo, dicitura);
    }
    return totale;
}

Currency CalcolaTotaleIncassi(const std::vector<RigheRubrica::GiornoIncassi> &incassi, const GrigliaRighe &griglia,
                              QLabel *importo, QLabel *dicitura)
{
    Currency totale;
    for (const RigheRubrica::GiornoIncassi &g : incassi)
        totale += g.totale;
    if (importo) {
        importo->setText(TestoEuro(totale));
        PosizionaSottoColonna(griglia, QStringLiteral("Importo"), importo, dicitura);
    }
    return totale;
}

void PosizionaSottoColonna(const GrigliaRighe &g, const QString &chiave, QLabel *importo, QLabel *dicitura)
{
    // Geometry is set in the parent's coordinates, so label and grid must share a parent. One with
    // a layout is left alone, since the layout would move the label again.
    if (!importo || importo->parentWidget() != g.parentWidget() || importo->parentWidget()->layout())
        return;
    const int colonna = g.IndiceColonna(chiave);
    // columnViewportPosition counts columns from 0 and includes the horizontal scroll, so the
    // place holds until the grid is scrolled or resized.
    const int x = g.geometry().x() + g.viewport()->geometry().x() + g.columnViewportPosition(colonna - 1);
    const int larghezza = qMax(g.LarghezzaColonna(colonna), importo->sizeHint().width());
    const int y = g.geometry().bottom() + 4;
    importo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // A text wider than the column grows to the left: a column at 200, 80 wide, with a text of 110
    // gives x 170, and the right edge stays at 280.
    importo->setGeometry(x + g.LarghezzaColonna(colonna) - larghezza, y, larghezza, importo->sizeHint().height());
    if (dicitura && dicitura->parentWidget() == importo->parentWidget()) {
        const int l = dicitura->sizeHint().width();
        dicitura->setGeometry(importo->x() - l - 6, y, l, dicitura->sizeHint().height());
    }
}

} // namespace PannelloCliente
