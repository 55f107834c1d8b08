/*
 * Prints the collection receipts in two copies by walking the same rows twice. Stampa opens the
 * job and hands over to Rapportino, whose loop writes one row per turn. At a change of customer
 * Confine either goes back to the start of the run for the bottom copy or begins the next run. A
 * copy is closed when the next one opens, or by FineRighe at the end of the rows, so its total,
 * stamp and balance wait in members until then.
 */
#include "collections/StampaRapportinoIncasso.h"

#include "collections/ArchivioIncassi.h"
#include "common/DateItaliane.h"
#include "platform/cMotoreStampa.h"

#include <QLocale>

#include <array>

namespace StampaRapportinoIncasso {

namespace {

const QString FormatoImporto = QStringLiteral("#,##0.00");
const QString SegnapostoDescrizione = QStringLiteral("(.DESCTOTALE.)");
const QString SegnapostoTotale = QStringLiteral("(.TOTALE1.)");
constexpr int Sinistra = 1;
constexpr int Destra = 2;
constexpr int Vuoto = 3;
constexpr int NumeroTipi = 5;

// The labels of the breakdown page, by type code 0 to 4.
const char *const EtichetteTipi[NumeroTipi] = {
    "- Altro: ", "- Contanti: ", "- Assegni: ", "- C.C.P.: ", "- Bonifici: "};

// Nessuna lasts until the first Confine, which treats it like Sotto and opens a top copy.
enum class Copia { Nessuna, Sopra, Sotto };

// One print job of the receipt: the working values of the job and its steps.
class Rapportino
{
public:
    Rapportino(cMotoreStampa &s, const Opzioni &o, const SelezioneRapportino &sel)
        : m_s(s), m_o(o), m_righe(sel.righe), m_residui(sel.residui),
          m_destra(o.origine == Origine::Partita ? 205 : 202)
    {
    }

    // Rows 0 and 1 of one customer and row 2 of another are written in the order 0, 1, 0, 1, 2, 2.
    // The rows must come grouped by customer: a code that returns later makes a receipt of its
    // own.
    void Stampa()
    {
        const qsizetype n = m_righe.size();
        for (;;) {
            if (m_s.Interrotta() || m_pos >= n)
                return;
            m_s.SostituisciSegnaposto(SegnapostoDescrizione, QString());
            m_s.SostituisciSegnaposto(SegnapostoTotale, QString());
            const RigaRapportino &r = m_righe.at(m_pos);
            // m_confine forces the boundaries that the codes cannot show: a first row without a
            // code, equal to the still empty m_codicePrecedente, and the bottom copy of the last
            // run, where the code has not changed.
            if (m_confine || r.codRubrica != m_codicePrecedente)
                Confine();
            // Read again instead of using r, because Confine may have moved m_pos back to the
            // start of the run.
            RigaIncasso(m_righe.at(m_pos));
            Ricorda(m_righe.at(m_pos));
            ++m_pos;
            if (m_s.Interrotta())
                return;
            FineRighe();
        }
    }

    int Avanzamento() const { return m_stampate; }

private:
    bool statement() const { return m_o.origine == Origine::Saldaconto; }
    void carattere(double size, bool bold)
    {
        m_s.Carattere().Size = size;
        m_s.Carattere().Bold = bold;
    }

    // After a top copy the position returns to m_salvata; otherwise the current row becomes the
    // start of a new run. The order matters: ChiusuraCopia still needs the total, stamp and
    // balance of the copy before, and must write them before FineDocumento ends that page and
    // Intestazione opens the new copy.
    void Confine()
    {
        if (m_copia == Copia::Sopra) {
            m_pos = m_salvata;
            m_copia = Copia::Sotto;
            m_cima = 150;
        } else {
            m_salvata = m_pos;
            m_copia = Copia::Sopra;
            m_cima = 10;
        }
        ChiusuraCopia(false);
        m_totaleCopia = Currency();
        if (statement() && m_copia == Copia::Sopra && !m_primaRiga && !m_o.unSoloCliente)
            m_s.FineDocumento();
        Intestazione(m_righe.at(m_pos));
        // Emptied so that the new copy writes its date line even when its first date equals the
        // last one printed.
        m_dataPrecedente.reset();
        m_confine = false;
        m_codicePrecedente = m_righe.at(m_pos).codRubrica;
    }

    void Intestazione(const RigaRapportino &r)
    {
        carattere(9, true);
        m_s.ScriviTesto(QStringLiteral("Promemoria del: ") + m_o.oggi.toString(QStringLiteral("dd/MM/yy")), Sinistra,
                        m_cima, 15);
        m_s.ScriviTesto(QStringLiteral("Cliente : ") + r.ragioneSociale + QStringLiteral(" (Cod. ") +
                            (r.codRubrica ? QString::number(*r.codRubrica) : QString()) + QStringLiteral(") "),
                        Sinistra, 0, 75);
        m_s.ScriviTesto(QString(), Vuoto, 0, 0, true);
        m_s.ScriviTesto(QStringLiteral("Riferimento Documento"), Sinistra, 0, 15);
        m_s.ScriviTesto(QStringLiteral("Tipo Incasso"), Sinistra, 0, 75);
        m_s.ScriviTesto(QStringLiteral("Importo"), Destra, 0, m_destra);
        m_s.ScriviTesto(QString(108, QLatin1Char('_')), Sinistra, 0, 15, true);
        m_s.ScriviTesto(QString(), Vuoto, 0, 0, true);
    }

    void RigaIncasso(const RigaRapportino &r)
    {
        const QString data = DateItaliane::FormatoData(r.dataIncasso);
        if (!m_dataPrecedente || *m_dataPrecedente != data) {
            carattere(8, false);
            m_s.ScriviTesto(QStringLiteral("Incasso del: ") + r.dataIncasso.toString(QStringLiteral("dd/MM/yy")),
                            Sinistra, 0, 15, true);
        }
        carattere(10, false);
        m_s.ScriviTesto(QStringLiteral("Doc. nr. ") +
                            (r.numeroDocumento ? QString::number(*r.numeroDocumento) : QString()) +
                            QStringLiteral(" del ") + DateItaliane::FormatoData(r.dataDocumento),
                        Sinistra, 0, 15);
        // A customer missing from the balances gets 0, and ChiusuraCopia then writes no balance
        // line.
        if (r.codRubrica)
            m_residuo = m_residui.value(*r.codRubrica);
        else
            m_residuo = Currency();
        // The type text follows the closing word on its line, where there is one.
        double xTipo = 75;
        // A document of 100,00 with 40,00 collected gets a line with its own amount, then "Acconto
        // Euro: ", or "Saldo Euro: " when partitaChiusa is set, with 40,00 on the right. When the
        // amounts are equal, or the document's is missing, the type text stands alone at 75.
        if (r.importoFattura && *r.importoFattura != r.importo) {
            m_s.ScriviTesto(QStringLiteral("Importo Documento Euro ") + r.importoFattura->formatta(FormatoImporto),
                            Sinistra, 0, 75, true);
            m_s.ScriviTesto(r.partitaChiusa ? QStringLiteral("Saldo Euro: ") : QStringLiteral("Acconto Euro: "),
                            Sinistra, 0, 75);
            xTipo = 0;
        }
        m_s.ScriviTesto(ArchivioIncassi::TestoTipo(r.tipoIncasso), Sinistra, 0, xTipo);
        // Each row is printed twice, so the sums are taken from the top copy alone. A type outside
        // 0 to 4 has no place in m_somme and goes into m_totale only.
        if (statement() && m_copia == Copia::Sopra) {
            if (r.tipoIncasso >= 0 && r.tipoIncasso < NumeroTipi)
                m_somme[size_t(r.tipoIncasso)] += r.importo;
            m_totale += r.importo;
        }
        m_s.ScriviTesto(r.importo.formatta(FormatoImporto), Destra, 0, m_destra);
        m_totaleCopia += r.importo;
        m_s.RigaSuccessiva();
        carattere(6, false);
    }

    void Ricorda(const RigaRapportino &r)
    {
        // Overwritten by each row, so the closing shows the last one. The Italian locale is named
        // so that the month does not follow the system's language.
        m_timbro = QString::number(r.id) + QStringLiteral(" - ") +
                   QLocale(QLocale::Italian).toString(r.dataSistema.date(), QStringLiteral("dd MMMM yyyy"));
        ++m_stampate;
        m_s.ImpostaAvanzamento(m_stampate);
        m_dataPrecedente = DateItaliane::FormatoData(r.dataIncasso);
        m_primaRiga = false;
    }

    // The end of the rows brings no change of customer, so it is handled here: after the last top
    // copy the position goes back for the bottom one, and after that bottom copy the closing is
    // written.
    void FineRighe()
    {
        const bool finite = m_pos >= m_righe.size();
        if (m_copia == Copia::Sotto && finite)
            ChiusuraCopia(true);
        if (m_copia == Copia::Sopra && finite) {
            m_pos = m_salvata;
            m_confine = true;
        }
        if (statement() && m_o.suddivisione) {
            if (m_copia == Copia::Sotto && finite) {
                m_s.FineDocumento();
                Suddivisione();
                // These values stay in the footer because the loop returns at its next test,
                // before it blanks the placeholders again.
                m_s.SostituisciSegnaposto(SegnapostoDescrizione, QStringLiteral("Totale"));
                m_s.SostituisciSegnaposto(SegnapostoTotale, m_totale.formatta(FormatoImporto));
            } else {
                m_s.SostituisciSegnaposto(SegnapostoDescrizione, QString());
                m_s.SostituisciSegnaposto(SegnapostoTotale, QString());
            }
        }
    }

    void ChiusuraCopia(bool finale)
    {
        // At the first Confine there is no copy to close and the total is 0, so the texts are left
        // empty; the last closing shows its total even when it is 0.
        const bool conTotale = finale || m_totaleCopia != Currency();
        carattere(10, true);
        m_s.ScriviTesto(conTotale ? QStringLiteral("Totale Incasso") : QString(), Sinistra, 0, 135);
        m_s.ScriviTesto(conTotale ? m_totaleCopia.formatta(FormatoImporto) : QString(), Destra, 0, m_destra, true);
        carattere(6, false);
        m_s.ScriviTesto(m_timbro, Sinistra, 0, 15, true);
        m_s.ScriviTesto(QStringLiteral(" "), Sinistra, 0, 15, true);
        m_s.ScriviTesto(QStringLiteral(" "), Sinistra, 0, 15, true);
        if (m_residuo != Currency()) {
            carattere(9, false);
            m_s.ScriviTesto(QStringLiteral("Residuo al ") + DateItaliane::FormatoData(m_o.oggi) +
                                QStringLiteral("    ") + m_residuo.formatta(FormatoImporto),
                            Sinistra, 0, 15);
        }
        m_residuo = Currency();
    }

    void Suddivisione()
    {
        carattere(10, true);
        m_s.ScriviTesto(QStringLiteral(" "), Sinistra, 10, 15, true);
        m_s.ScriviTesto(QStringLiteral(" "), Sinistra, 0, 15, true);
        m_s.ScriviTesto(QStringLiteral("Suddivisione incassi per tipologia: "), Sinistra, 0, 15, true);
        carattere(10, false);
        for (int t = 0; t < NumeroTipi; ++t) {
            if (m_somme[size_t(t)] == Currency())
                continue;
            m_s.ScriviTesto(QString::fromUtf8(EtichetteTipi[t]), Sinistra, 0, 15);
            m_s.ScriviTesto(m_somme[size_t(t)].formatta(FormatoImporto), Destra, 0, 75, true);
        }
    }

    // The job, the options and the lists of the selection are held by reference, so they must
    // outlive this object.
    cMotoreStampa &m_s;
    const Opzioni &m_o;
    const QList<RigaRapportino> &m_righe;
    const QHash<qint64, Currency> &m_residui;
    const double m_destra;

    qsizetype m_pos = 0;
    Copia m_copia = Copia::Nessuna;
    qsizetype m_salvata = 0;
    double m_cima = 10;
    bool m_confine = true; // the next row meets a receipt boundary
    std::optional<qint64> m_codicePrecedente;
    std::optional<QString> m_dataPrecedente; // none: the copy's first row comes
    Currency m_totaleCopia;
    Currency m_residuo;
    QString m_timbro;
    // Counts the rows of both copies: 3 rows end at 6.
    int m_stampate = 0;
    bool m_primaRiga = true;
    std::array<Currency, NumeroTipi> m_somme{};
    Currency m_totale;
};

} // namespace

Esito Stampa(QWidget *proprietario, const Opzioni &opzioni, const SelezioneRapportino &selezione)
{
    cMotoreStampa s;
    s.FormProprietario(proprietario);
    s.TipoStampa(1);
    s.IniziaDocumento();
    s.Carattere().Name = QStringLiteral("Arial");
    s.IniziaIntestazione();
    s.Carattere().Size = 10;
    s.Carattere().Bold = false;
    s.FineIntestazione();
    // Recorded before the start, with placeholders that the loop blanks before each row and
    // FineRighe fills for the breakdown page.
    s.IniziaPiede();
    s.Carattere().Size = 10;
    s.Carattere().Bold = true;
    s.ScriviTesto(SegnapostoDescrizione, Sinistra, 0, 15);
    s.ScriviTesto(SegnapostoTotale, Destra, 0, 75);
    s.FinePiede();
    Esito e;
    if (!s.IniziaStampa(QStringLiteral("Rapportino incasso"), 9, 5, 0, 0, int(selezione.righe.size())))
        return e;
    e.avviata = true;
    s.RigaSuccessiva();
    Rapportino r(s, opzioni, selezione);
    r.Stampa();
    e.avanzamento = r.Avanzamento();
    s.ChiudiStampa();
    return e;
}

} // namespace StampaRapportinoIncasso
