/*
 * Holds the checks and the column set-up that do not depend on the row type, so that the template
 * Imposta stays thin.
 */
#include "framework/ColonneRighe.h"

#include "common/Errore.h"

namespace ColonneRighe {

void VerificaSenzaColonne(const GrigliaRighe &g)
{
    if (g.Colonne() > 0)
        throw Errore(CodiciErrore::ArgomentoNonValido, QStringLiteral("La griglia ha già le sue colonne."),
                     g.objectName());
}

void ImpostaColonna(GrigliaRighe &g, const char *chiave, const char *intestazione, int larghezza, int disponibile,
                    const char *formatoColonna, int allineamentoIntestazione)
{
    const QString nome = QString::fromUtf8(chiave);
    // With 500 available, a width of -120 gives 380; a negative result is raised to 0.
    const int colonna = g.AggiungiColonna(nome, QString::fromUtf8(intestazione),
                                          larghezza < 0 ? qMax(0, disponibile + larghezza) : larghezza, true, 0,
                                          allineamentoIntestazione);
    // A column of a set width is no narrower than its heading needs.
    if (larghezza > 0)
        g.LarghezzaColonna(colonna, qMax(larghezza, g.LarghezzaIntestazione(colonna)));
    // The format is set by the column's key, so the column must have been added first.
    if (formatoColonna)
        g.FormatoColonna(nome, QString::fromUtf8(formatoColonna));
}

} // namespace ColonneRighe
